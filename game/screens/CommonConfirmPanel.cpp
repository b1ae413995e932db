/*
 * Runs a message dialog whose buttons are set up afresh for each use. Show comes first: it hides
 * the buttons, drops their old listeners and gives each one the close. OpenButton then reveals
 * single buttons and appends the caller's action behind that close, which is what fixes the order
 * within a click. Close disables the buttons, and the next Show enables them again.
 */
#include "game/screens/CommonConfirmPanel.h"

#include <vector>

#include "engine/platform/Log.h"

namespace game {

// Also gives null for a known type whose handle is empty, which OpenButton reports with the same
// error.
ButtonEx* CommonConfirmPanel::ButtonOf(ButtonType buttonType) const {
    switch (buttonType) {
        case ButtonType::BlueButton1:
            return blueButton1.Get();
        case ButtonType::BlueButton2:
            return blueButton2.Get();
        case ButtonType::RedButton1:
            return redButton1.Get();
        case ButtonType::RedButton2:
            return redButton2.Get();
        case ButtonType::RightButton:
            return rightButton.Get();
        case ButtonType::WrongButton:
            return wrongButton.Get();
    }
    return nullptr;
}

void CommonConfirmPanel::SetButtonsInteractable(bool interactable) {
    for (ButtonEx* b : {blueButton1.Get(), blueButton2.Get(), redButton1.Get(), redButton2.Get(),
                        rightButton.Get(), wrongButton.Get()})
        if (b) b->interactable = interactable;
}

void CommonConfirmPanel::Show(bool isFirstOpen, const PanelArgs& args) {
    UIPanelBase::Show(isFirstOpen, args);
    std::string message;
    // The pointer form of any_cast gives null on another type instead of throwing. It matches the
    // exact type only, so a std::string or a const char* is accepted, and a null const char*
    // counts as no text.
    if (const auto* s = args.empty() ? nullptr : std::any_cast<std::string>(&args.front()))
        message = *s;
    else if (const auto* c = args.empty() ? nullptr : std::any_cast<const char*>(&args.front()); c && *c)
        message = *c;
    else
        engine::Log::Error(
            "CommonConfirmPanel: shown without a text as its first argument; the text is empty");
    if (text) text->text = message;

    for (ButtonEx* b : {blueButton1.Get(), blueButton2.Get(), redButton1.Get(), redButton2.Get(),
                        rightButton.Get(), wrongButton.Get()}) {
        if (!b) continue;
        b->gameObject().SetActive(false);
        // Without this, a dialog shown twice would keep the former caller's actions and close
        // twice per click.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(static_cast<UIPanelBase*>(this), &UIPanelBase::Close);
    }
    SetButtonsInteractable(true);
    ShowTween(ShowTweenType::CenterScale);
}

// A second call for the same type replaces the label but adds its action to the first one, so both
// run on a click.
ButtonEx* CommonConfirmPanel::OpenButton(ButtonType buttonType, const std::string& buttonText,
                                         engine::OwnedFn<void()> addListener) {
    ButtonEx* button = ButtonOf(buttonType);
    if (!button) {
        engine::Log::Error("缺少对应的buttonType!");
        GenerateUINavigation();
        return nullptr;
    }
    button->gameObject().SetActive(true);
    if (button->text) button->text->text = buttonText;
    if (!addListener.Empty())
        button->onClick.AddListener(*this, [action = std::move(addListener)] { action(); });
    // Has to follow the activation above, since only active buttons are linked.
    GenerateUINavigation();
    return button;
}

void CommonConfirmPanel::GenerateUINavigation() {
    // The parent is found through redButton1, so without that button nothing is linked.
    engine::Transform* parent = redButton1 ? redButton1->transform().Parent() : nullptr;
    if (!parent) return;
    std::vector<ButtonEx*> shown;
    for (engine::Transform* child : parent->Children())
        if (child->gameObject().activeSelf())
            if (auto* b = child->gameObject().GetComponent<ButtonEx>()) shown.push_back(b);
    if (shown.size() < 2) return;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Edits a copy of the present links, so those not set here are kept. With A, B and C
        // shown, A gets B on its right, B gets A and C, and C gets B on its left.
        engine::ui::Navigation navigation = shown[i]->navigation;
        navigation.mode = engine::ui::Navigation::Mode::Explicit;
        if (i > 0) navigation.selectOnLeft = shown[i - 1];
        if (i + 1 < shown.size()) navigation.selectOnRight = shown[i + 1];
        shown[i]->navigation = navigation;
    }
}

void CommonConfirmPanel::Close() {
    UIPanelBase::Close();
    // A second click while the dialog fades would run its action again.
    SetButtonsInteractable(false);
    CloseTween(ShowTweenType::CenterScale, true);
}

}  // namespace game
