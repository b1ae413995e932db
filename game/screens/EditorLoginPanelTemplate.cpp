/*
 * Builds the login panel's widgets under the given root: a framed box with a title, an input field
 * for the user id and a login button. The field and the button are stored in the panel, which
 * works with them from there.
 */
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/PanelTemplates.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/EditorLoginPanel.h"
#include "game/ui/WidgetLayout.h"

namespace game {

using engine::SceneObject;
using engine::ui::RectTransform;
using widgets::Box;
using widgets::Label;

// "EditorLoginPanel": a dimmed screen with a box holding the user-id field and the login button.
void EditorLoginPanelTemplate(SceneObject& root) {
    auto& panel = root.AddComponent<EditorLoginPanel>();
    RectTransform& content = widgets::PanelFrame(root, panel, {900, 520});
    content.gameObject().AddComponent<engine::ui::Image>().color = {0.15f, 0.15f, 0.2f, 1};
    Label(Box(content.gameObject(), "title", {0, 180}, {800, 80}).gameObject(), "text", "登录", 48);

    RectTransform& fieldBox = Box(content.gameObject(), "userIdInput", {0, 40}, {640, 90});
    fieldBox.gameObject().AddComponent<engine::ui::Image>();
    auto& field = fieldBox.gameObject().AddComponent<engine::ui::InputField>();
    // The field and the label that displays its text are separate components, the label on a
    // child; it starts empty so that no placeholder passes for input.
    field.textComponent = &Label(fieldBox.gameObject(), "textComponent", "", 40);
    field.SetCharacterLimit(32);
    panel.userIdInput = &field;
    // The same field is also the panel's default selection, ahead of the button.
    panel.defaultSelected = &field;

    RectTransform& buttonBox = Box(content.gameObject(), "loginButton", {0, -140}, {320, 100});
    buttonBox.gameObject().AddComponent<engine::ui::Image>();
    auto& button = buttonBox.gameObject().AddComponent<ButtonEx>();
    button.text = &Label(buttonBox.gameObject(), "text", "登录", 40);
    panel.loginButton = &button;
}

}  // namespace game
