/*
 * Awake, Impact and OnDestroy drive the haptics facility, while one static handle keeps the
 * controller whose Awake ran last for instance().
 */
#include "game/input/VibrationController.h"

#include "engine/platform/Haptics.h"

namespace game {

engine::Handle<VibrationController> VibrationController::instance_;

void VibrationController::Awake() {
    instance_ = this;
    engine::Haptics::PrepareIOS();
}

void VibrationController::OnDestroy() {
    engine::Haptics::ReleaseIOS();
}

void VibrationController::Impact() {
    if (vibrate) engine::Haptics::Play(engine::HapticType::LightImpact);
}

}  // namespace game
