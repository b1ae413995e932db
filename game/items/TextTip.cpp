/*
 * Passes messages to the panel hook; one sent too early is dropped, not queued.
 */
#include "game/items/TextTip.h"

#include "game/core/ThreadManager.h"

namespace game {

void TextTip::Show(const std::string& message) {
    if (ThreadManager::showPanel) ThreadManager::showPanel(panelName, message);
}

}  // namespace game
