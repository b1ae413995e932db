/*
 * Passes each finished line to the engine log as information.
 */
#include "game/core/QIVLog.h"

#include "engine/platform/Log.h"

namespace game {

void QIVLog::Write(const std::string& line) {
    engine::Log::Info(line);
}

}  // namespace game
