#pragma once
// Tells a process-wide facility that the engine was reset since it last looked. Header only; users
// link engine_time.

#include <cstdint>

#include "engine/time/Engine.h"

namespace engine {

class ResetWatch {
public:
    // True once after each engine reset (and on first use); arms the watch again.
    bool Expired() {
        const std::uint64_t resets = Engine::ResetCount();
        if (armed_ && resets == seen_) return false;
        armed_ = true;
        seen_ = resets;
        return true;
    }

private:
    bool armed_ = false;
    std::uint64_t seen_ = 0;
};

}  // namespace engine
