/*
 * Turns polled screen brightness into day/night requests. Start enables the input and stores a
 * baseline; Update compares a new reading with it, asks the scene setup for a switch, then makes
 * that reading the next baseline.
 */
#include "game/world/ScreenLightListioner.h"

#include "engine/input/InputDevice.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/Log.h"
#include "game/core/GM.h"
#include "game/world/AndroidBirge.h"

namespace game {
namespace {
int ReadBrightness() {
    GM* gm = GM::ins;
    return gm && gm->androidBirge ? gm->androidBirge->GetScreenBrightness() : 0;
}
}  // namespace

void ScreenLightListioner::Start() {
    const int b = ReadBrightness();
    lastBringhtness = static_cast<float>(b);
    // A reading of 6 gives 4 and a reading of 0 gives 3, while 1 to 5 leave the field's initial
    // value.
    if (b >= 6)
        mindleBrightness = static_cast<float>(b - 2);
    else if (b <= 0)
        mindleBrightness = 3;
    controls_ = std::make_unique<InputSystemControls>();
    inputMap = controls_->Gaming();
    controls_->Enable();
    inputMap.Enable();
}

void ScreenLightListioner::Update() {
    try {
        currentScreenBringhtNess = ReadBrightness();
    } catch (const engine::JavaException& e) {
        // Where the engine would log a failed frame and go on.
        engine::Log::Error(std::string("brightness reading failed: ") + e.what());
        // The baseline stays at the last good reading, so a change during failed frames still
        // counts once readings resume.
        return;
    }
    const auto reading = static_cast<float>(currentScreenBringhtNess);
    if (SceneSetup* setup = sceneSetup.Get()) {
        if (const engine::Keyboard* keyboard = engine::Keyboard::current();
            keyboard && keyboard->qKey().wasPressedThisFrame())
            setup->ChangeDay(!setup->isDay, kSwitchTime);
        if (reading > lastBringhtness)
            setup->ChangeDay(true, kSwitchTime);
        else if (reading < lastBringhtness)
            setup->ChangeDay(false, kSwitchTime);
    }
    lastBringhtness = reading;
}

}  // namespace game
