/*
 * Builds one input frame per ReadFrame call from the action map and the text typed since the last
 * call. Awake creates the actions that OnEnable and OnDisable then switch.
 */
#include "game/ui/UIActionInputModule.h"

namespace game {

void UIActionInputModule::Awake() {
    controls_ = std::make_unique<InputActionsDefault>();
}

void UIActionInputModule::OnEnable() {
    if (controls_) controls_->UI().Enable();
}

void UIActionInputModule::OnDisable() {
    if (controls_) controls_->UI().Disable();
}

engine::ui::UIInputFrame UIActionInputModule::ReadFrame() {
    engine::ui::UIInputFrame frame;
    // Taken before the controls are checked, so typed text is delivered even without them; the
    // clear follows because a moved-from string has unspecified contents.
    frame.typed = std::move(typed_);
    typed_.clear();
    if (!controls_) return frame;
    const InputActionsDefault::UIActions ui = controls_->UI();
    frame.navigate = ui.Navigate()->ReadValue<engine::Vector2>();
    frame.submit = ui.Submit()->WasPressedThisFrame();
    frame.cancel = ui.Cancel()->WasPressedThisFrame();
    frame.pointerPosition = ui.Point()->ReadValue<engine::Vector2>();
    frame.pointerPressed = ui.Click()->WasPressedThisFrame();
    frame.pointerReleased = ui.Click()->WasReleasedThisFrame();
    return frame;
}

}  // namespace game
