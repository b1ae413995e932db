/*
 * Plays the haptic held in hapticType whenever Shake is called.
 */
#include "game/input/DeviceShakeButton.h"

namespace game {

void DeviceShakeButton::Shake() {
    engine::Haptics::Play(hapticType);
}

}  // namespace game
