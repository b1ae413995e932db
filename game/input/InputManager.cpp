/*
 * Answers movement and key queries by asking LegacyInput at each call, so the manager holds no
 * input state of its own.
 */
#include "game/input/InputManager.h"

#include "engine/input/LegacyInput.h"
#include "engine/platform/Log.h"
#include "game/core/GM.h"

namespace game {

void InputManager::Init() {
    // GM::ins must be set before Init runs; otherwise the error is logged and Update stays
    // unsubscribed, while the queries still work.
    if (!GM::ins) {
        engine::Log::Error("InputManager.Init: there is no game manager");
        return;
    }
    GM::ins->OnUpdate.Add(*GM::ins, this, &InputManager::Update);  // GM owns this manager
}

float InputManager::GetHorizontal() const {
    return engine::LegacyInput::GetAxis("Horizontal");
}
float InputManager::GetVertical() const {
    return engine::LegacyInput::GetAxis("Vertical");
}

bool InputManager::AnyKeyDown() const {
    return engine::LegacyInput::anyKeyDown();
}

bool InputManager::DialogueNext() const {
    return engine::LegacyInput::GetKeyDown(engine::Key::Space) || engine::LegacyInput::GetMouseButtonDown(0);
}

}  // namespace game
