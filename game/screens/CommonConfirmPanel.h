#pragma once
// CommonConfirmPanel: the panel "CommonConfirmPanel", a general message dialog. Show takes the message
// as its first argument (a text; anything else shows an empty text and logs an error) and hides the
// six buttons; OpenButton then shows the ones wanted with their labels and the caller's actions. Every
// button closes the dialog: a click first closes it, then runs the caller's action, so an action that
// opens another panel finds the dialog closing. Once closing, its buttons take no more clicks. The
// visible buttons are linked left and right for the keyboard and gamepad, in their order under their
// parent. It leaves the game state alone. Nothing in the game opens it.

#include <string>

#include "engine/scene/Handle.h"
#include "engine/signal/Lifetime.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class CommonConfirmPanel : public UIPanelBase {
public:
    enum class ButtonType {
        BlueButton1 = 0,
        BlueButton2 = 1,
        RedButton1 = 2,
        RedButton2 = 3,
        RightButton = 4,
        WrongButton = 5,
    };

    CommonConfirmPanel() = default;

    // (editor) The six buttons, children of one parent in the order navigation links them.
    engine::Handle<ButtonEx> blueButton1;
    engine::Handle<ButtonEx> blueButton2;
    engine::Handle<ButtonEx> redButton1;
    engine::Handle<ButtonEx> redButton2;
    engine::Handle<ButtonEx> rightButton;
    engine::Handle<ButtonEx> wrongButton;
    engine::Handle<engine::ui::Text> text;  // (editor) the message

    void Show(bool isFirstOpen, const PanelArgs& args) override;
    // Shows the button of `buttonType` labelled `buttonText`; `addListener` (may be empty) runs after
    // the dialog's close on each click. Returns the button, or nullptr (with the error
    // "缺少对应的buttonType!") for a value outside the six; the navigation is set up either way.
    ButtonEx* OpenButton(ButtonType buttonType, const std::string& buttonText,
                         engine::OwnedFn<void()> addListener = {});
    // Links the visible buttons left to right in their order under their parent (explicit
    // navigation); with fewer than two nothing changes. The first keeps its left link, the last its
    // right link, and every up and down link stays; it never wraps around.
    void GenerateUINavigation();
    // The base close, then the closing animation, which destroys the dialog.
    void Close() override;

private:
    ButtonEx* ButtonOf(ButtonType buttonType) const;
    void SetButtonsInteractable(bool interactable);
};

}  // namespace game
