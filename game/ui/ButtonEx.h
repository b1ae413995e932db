#pragma once
// ButtonEx: the game's button. A pointer click runs the button's own click listeners, then raises
// OnClickEvent, then plays the click sound of its buttonAudioType, whether or not the button took the
// click; a submit from the keyboard or gamepad runs only the button's own listeners. Becoming selected
// raises OnSelectEvent after the button's own handling.

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "game/core/MultiBool.h"

namespace game {

enum class ButtonAudioType { common = 0, close = 1, custom = 2, Null = 3 };

class ButtonEx : public engine::ui::Button {
public:
    VoidNullFunction OnClickEvent;                              // after a pointer click
    VoidNullFunction OnSelectEvent;                             // when the button becomes selected
    VoidNullFunction OnHoldEvent;                               // declared; never raised
    engine::ui::UIEvent<> OnHoldAction;                         // (editor) declared; never invoked
    engine::Handle<engine::ui::Text> text;                      // (editor) the label
    ButtonAudioType buttonAudioType = ButtonAudioType::common;  // (editor) the sound of a pointer click

    // Between pointer down and pointer up.
    bool IsDown() const { return isDown; }

    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnSelect(engine::ui::BaseEventData& data) override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;

protected:
    // Declared for a hold behaviour that is not defined; nothing uses them.
    float holdTimer = 0, repeatTimer = 0;
    float triggerTime = 1;
    float repeatTriggerTime = 0.1f;
    bool lastFrameIsDown = false;

private:
    bool isDown = false;
};

}  // namespace game
