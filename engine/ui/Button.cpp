/*
 * Clicks and submits both go through Press, so they share one check before onClick fires.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Press() {
    if (IsActive() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

}  // namespace engine::ui
