/*
 * Builds the confirm panel's widgets under the given root: a framed box, a message label and one
 * row of six buttons. Each label or button goes into a field of the panel as it is made, so the
 * panel can reach its widgets without looking them up by name.
 */
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/BoxWidgets.h"
#include "game/screens/CommonConfirmPanel.h"
#include "game/screens/PanelTemplates.h"
#include "game/ui/WidgetLayout.h"

namespace game {

using namespace boxwidgets;

void CommonConfirmPanelTemplate(SceneObject& root) {
    auto& panel = root.AddComponent<CommonConfirmPanel>();
    RectTransform& content = widgets::PanelFrame(root, panel, {1200, 560});
    content.gameObject().AddComponent<engine::ui::Image>().color = {0.15f, 0.15f, 0.2f, 1};
    panel.text = &Label(Box(content.gameObject(), "message", {0, 80}, {1100, 300}).gameObject(), "text", 44);

    RectTransform& row = Box(content.gameObject(), "buttons", {0, -180}, {1160, 120});
    auto& layout = row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    // Six buttons in a row need five gaps of 20, which leaves 1060 of the 1160 for the buttons
    // themselves. Spare width is not shared out among them.
    layout.spacing = 20;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    layout.childAlignment = engine::ui::TextAnchor::MiddleCenter;
    const engine::Color blue{0.2f, 0.45f, 0.85f, 1}, red{0.85f, 0.25f, 0.25f, 1};
    SceneObject& buttons = row.gameObject();
    panel.blueButton1 = &Button(buttons, "blueButton1", blue);
    panel.blueButton2 = &Button(buttons, "blueButton2", blue);
    panel.redButton1 = &Button(buttons, "redButton1", red);
    panel.redButton2 = &Button(buttons, "redButton2", red);
    panel.rightButton = &Button(buttons, "rightButton", {0.25f, 0.7f, 0.35f, 1});
    panel.wrongButton = &Button(buttons, "wrongButton", {0.5f, 0.5f, 0.5f, 1});
}

}  // namespace game
