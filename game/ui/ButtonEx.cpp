/*
 * Each handler passes its event to the base Button and adds one step of its own: raising an event,
 * playing a sound or tracking isDown.
 */
#include "game/ui/ButtonEx.h"

#include "game/core/GM.h"

namespace game {

void ButtonEx::OnPointerClick(engine::ui::PointerEventData& data) {
    // Tested after each round of listeners, before a member is read again.
    const engine::Handle<ButtonEx> self(this);
    Button::OnPointerClick(data);
    if (!self) return;  // a listener destroyed it
    OnClickEvent.Raise();
    if (!self || !GM::ins) return;
    // custom and Null match neither branch and stay silent.
    if (buttonAudioType == ButtonAudioType::common)
        GM::ins->usefulAssets.buttonClickCommon.Play();
    else if (buttonAudioType == ButtonAudioType::close)
        GM::ins->usefulAssets.buttonClickClose.Play();
}

void ButtonEx::OnSelect(engine::ui::BaseEventData& data) {
    Button::OnSelect(data);
    OnSelectEvent.Raise();
}

void ButtonEx::OnPointerDown(engine::ui::PointerEventData& data) {
    isDown = true;
    Button::OnPointerDown(data);
}

void ButtonEx::OnPointerUp(engine::ui::PointerEventData& data) {
    isDown = false;
    Button::OnPointerUp(data);
}

}  // namespace game
