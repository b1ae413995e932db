#pragma once
// EditorLoginPanel: the panel "EditorLoginPanel" that the editor login shows to ask for a login. The
// user types a user id into its field; the login button passes {"userId": TEXT} to the editor login
// (GM::editorLogin) and closes the panel. Without a login service the click is refused with an error
// and the panel stays.

#include "engine/scene/Handle.h"
#include "engine/ui/InputField.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class EditorLoginPanel : public UIPanelBase {
public:
    EditorLoginPanel() = default;

    engine::Handle<engine::ui::InputField> userIdInput;  // (editor)
    engine::Handle<ButtonEx> loginButton;                // (editor) its clicks log in

    void Show(bool isFirstOpen, const PanelArgs& args) override;
    void Close() override;
    void Login();

protected:
    void Awake() override;
};

}  // namespace game
