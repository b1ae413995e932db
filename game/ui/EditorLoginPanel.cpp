/*
 * Turns a click into a login report: Awake wires the button to Login, which wraps the typed id in
 * a JSON object, hands it to the receiver and then closes the panel.
 */
#include "game/ui/EditorLoginPanel.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/core/GM.h"
#include "game/ui/EditorLoginReceiver.h"

namespace game {

void EditorLoginPanel::Awake() {
    if (loginButton) loginButton->onClick.AddListener(this, &EditorLoginPanel::Login);
}

void EditorLoginPanel::Show(bool isFirstOpen, const PanelArgs& args) {
    UIPanelBase::Show(isFirstOpen, args);
    ShowTween(ShowTweenType::CenterScale);
}

void EditorLoginPanel::Close() {
    UIPanelBase::Close();
    CloseTween(ShowTweenType::CenterScale, true);
}

void EditorLoginPanel::Login() {
    const std::string userId = userIdInput ? userIdInput->text() : std::string();
    EditorLoginReceiver* login = GM::ins ? GM::ins->editorLogin.get() : nullptr;
    if (!login) {
        engine::Log::Error("EditorLoginPanel: no login service takes the login of \"" + userId + "\"");
        return;
    }
    engine::json::Json data = engine::json::Json::object();
    data["userId"] = userId;
    // OnLoginSuccess may close or destroy this panel; the handle tells whether the object still
    // exists before IsOpen is called on it.
    const engine::Handle<EditorLoginPanel> self(this);
    login->OnLoginSuccess(data);
    if (self && IsOpen()) Close();
}

}  // namespace game
