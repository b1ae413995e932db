#pragma once
// DeviceShakeButton: sits on an on-screen control and plays a haptic of its kind when the pointer goes
// down on the control.

#include "engine/platform/Haptics.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventData.h"

namespace game {

class DeviceShakeButton : public engine::Component, public engine::ui::PointerDownHandler {
public:
    engine::HapticType hapticType = engine::HapticType::Selection;  // (editor)

    void OnPointerDown(engine::ui::PointerEventData&) override { Shake(); }
    void Shake();
};

}  // namespace game
