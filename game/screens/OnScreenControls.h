#pragma once
// On-screen touch controls that feed a control of a virtual device, as a gamepad would, so the play
// input's bindings read them.
//
// OnScreenStick sits on the stick's knob, which rests at local (0, 0, 0). A press on the knob and a
// drag move it with the pointer, at most movementRange canvas units from its rest place, and set the
// stick control to the offset over the range; letting go, or the control being hidden, puts the knob
// back and the control at rest.
//
// OnScreenButton holds its button control pressed from a press on it until the pointer lets go or the
// button is hidden.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/EventData.h"

namespace game {

class OnScreenStick : public engine::Component,
                      public engine::ui::PointerDownHandler,
                      public engine::ui::DragHandler,
                      public engine::ui::PointerUpHandler {
public:
    float movementRange = 100;                      // (editor) canvas units
    std::string controlPath = "gamepad/leftStick";  // (editor) a stick control, as bindings name it

    // Dragged away from its rest place.
    bool IsHeld() const { return held_; }

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    void MoveTo(engine::Vector2 pointer, engine::Vector2 press);
    void Release();

    bool held_ = false;
};

class OnScreenButton : public engine::Component,
                       public engine::ui::PointerDownHandler,
                       public engine::ui::PointerUpHandler {
public:
    std::string controlPath;  // (editor) a button control, as "gamepad/buttonSouth"

    bool IsHeld() const { return held_; }

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    void Feed(bool pressed);

    bool held_ = false;
};

}  // namespace game
