#pragma once
// Tells a process-wide facility that the engine was reset since it last looked: a non-persistent
// frame hook holds a token, and Engine::Reset drops that hook with its token. Header only; users
// link engine_time.

#include <memory>

#include "engine/time/Engine.h"

namespace engine {

class ResetWatch {
public:
    // True once after each engine reset (and on first use); arms the watch again.
    bool Expired() {
        if (!token_.expired()) return false;
        auto token = std::make_shared<int>(0);
        token_ = token;
        Engine::AddHook(FramePhase::LatchInput, [token] {}, false);
        return true;
    }

private:
    std::weak_ptr<int> token_;
};

}  // namespace engine
