/*
 * Turns pointer events on two on-screen widgets into values on input controls found by path. The
 * stick's press and drag both go through MoveTo, which places the knob and feeds its offset, while
 * pointer-up and disabling both end in Release. The button sends its events through Feed. The
 * control is looked up at each feed, and when the path matches nothing an error is logged but the
 * held state still changes.
 */
#include "game/screens/OnScreenControls.h"

#include "engine/input/InputDevice.h"
#include "engine/platform/Log.h"

namespace game {

namespace {

engine::InputControl* ControlAt(const std::string& path) {
    engine::InputControl* control = engine::InputSystem::FindControl(path);
    if (!control) engine::Log::Error("on-screen control: no control \"" + path + "\"");
    return control;
}

}  // namespace

void OnScreenStick::OnPointerDown(engine::ui::PointerEventData& data) {
    MoveTo(data.position, data.position);
}

void OnScreenStick::OnDrag(engine::ui::PointerEventData& data) {
    MoveTo(data.position, data.pressPosition);
}

void OnScreenStick::OnPointerUp(engine::ui::PointerEventData&) {
    Release();
}

void OnScreenStick::OnDisable() {
    Release();
}

void OnScreenStick::MoveTo(engine::Vector2 pointer, engine::Vector2 press) {
    engine::Transform* parent = transform().Parent();
    // Both points go into the parent's space before they are subtracted, so a canvas scaled by 2
    // turns a drag of 100 into 50 of the units that movementRange uses.
    const auto local = [parent](engine::Vector2 p) {
        const engine::Vector3 world{p.x, p.y, 0};
        const engine::Vector3 at = parent ? parent->InverseTransformPoint(world) : world;
        return engine::Vector2{at.x, at.y};
    };
    engine::Vector2 offset = local(pointer) - local(press);
    const float range = movementRange > 0 ? movementRange : 0;
    const float length = offset.Magnitude();
    // With a range of 100, an offset of (300, 400) has length 500 and becomes (60, 80), so the
    // control reads (0.6, 0.8).
    if (length > range) offset = length > 0 ? offset * (range / length) : engine::Vector2{};
    transform().SetLocalPosition({offset.x, offset.y, 0});
    held_ = true;
    if (engine::InputControl* control = ControlAt(controlPath))
        control->SetVector2(range > 0 ? offset / range : engine::Vector2{});
}

void OnScreenStick::Release() {
    transform().SetLocalPosition({0, 0, 0});
    // A stick that was not held feeds nothing, so a disable after the pointer-up does not write
    // the control twice.
    if (!held_) return;
    held_ = false;
    if (engine::InputControl* control = ControlAt(controlPath)) control->SetVector2({});
}

void OnScreenButton::OnPointerDown(engine::ui::PointerEventData&) {
    Feed(true);
}

void OnScreenButton::OnPointerUp(engine::ui::PointerEventData&) {
    Feed(false);
}

void OnScreenButton::OnDisable() {
    if (held_) Feed(false);
}

void OnScreenButton::Feed(bool pressed) {
    held_ = pressed;
    if (engine::InputControl* control = ControlAt(controlPath)) control->SetFloat(pressed ? 1.0f : 0.0f);
}

}  // namespace game
