#pragma once
// DeviceShakeButton: sits on an on-screen control and plays a haptic of its kind when the control is
// pressed.

#include "engine/platform/Haptics.h"
#include "engine/scene/Scene.h"

namespace game {

class DeviceShakeButton : public engine::Component {
public:
    engine::HapticType hapticType = engine::HapticType::Selection;  // (editor)

    // A press on the control it sits on (the pointer went down on it).
    void OnPointerDown() { Shake(); }
    void Shake();
};

}  // namespace game
