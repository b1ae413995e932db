/*
 * Builds the panel's widget tree under the given root and hands the widgets the panel works with
 * to its fields. The buttons are bound to the panel's own methods, so no behaviour lives here.
 * What depends on the save point stays open: the title is empty and the teleport list holds one
 * template row.
 */
#include <memory>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/PanelTemplates.h"
#include "game/screens/SaveBuildPanel.h"
#include "game/screens/SavePointWidgets.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/WidgetLayout.h"

namespace game {

using namespace savepointwidgets;

// "SaveBuildPanel": a box with the save point's name, the three menu buttons (the craft one with its
// marker), the teleport list over them and a close button.
void SaveBuildPanelTemplate(SceneObject& root) {
    auto& panel = root.AddComponent<SaveBuildPanel>();
    RectTransform& content = widgets::PanelFrame(root, panel, {1200, 800});
    content.gameObject().AddComponent<engine::ui::Image>().color = {0.15f, 0.15f, 0.2f, 1};
    SceneObject& box = content.gameObject();
    panel.buildName = &Label(Box(box, "buildName", {0, 320}, {1000, 100}).gameObject(), "text", "", 56);
    Button(box, "closeButton", {530, 330}, {100, 100}, "X")
        .onClick.AddPersistentListener(panel, [](SaveBuildPanel& p) { p.Close(); });

    RectTransform& menu = Box(box, "buttonParent", {0, -40}, {1000, 400});
    panel.buttonParent = &menu;
    // One group over the three buttons fades them together; the title and the close button lie
    // outside it.
    panel.buttonParentCanvasGroup = &menu.gameObject().AddComponent<engine::ui::CanvasGroup>();
    SceneObject& buttons = menu.gameObject();
    ButtonEx& sleep = Button(buttons, "sleepButton", {-330, 0}, {300, 300}, "睡觉");
    sleep.onClick.AddPersistentListener(panel, &SaveBuildPanel::Sleep);
    panel.defaultSelected = &sleep;
    Button(buttons, "transportButton", {0, 0}, {300, 300}, "传送")
        .onClick.AddPersistentListener(panel, &SaveBuildPanel::ShowTransport);
    ButtonEx& craft = Button(buttons, "buildEquipButton", {330, 0}, {300, 300}, "制作");
    craft.onClick.AddPersistentListener(panel, &SaveBuildPanel::OpenEquipBuildPanel);
    // Centred at 120 with a side of 40, the marker reaches 140 of the 150 to the button's edge,
    // and as a Picture it leaves presses there to the button.
    SceneObject& tag =
        Picture(craft.gameObject(), "canCreatWeaponTag", {120, 120}, {40, 40}, {1, 0.2f, 0.2f, 1})
            .gameObject();
    tag.SetActive(false);
    panel.canCreatWeaponTag = &tag;

    RectTransform& list = Box(box, "transpotParent", {0, -40}, {800, 560});
    panel.transpotParent = &list;
    // Five rows fill the list exactly: 5 × 100, 4 gaps of 10 and 10 of padding at top and bottom
    // make 560.
    Column(list.gameObject(), 10);
    RectTransform& row = Box(list.gameObject(), "transportItem", {}, {760, 100});
    row.gameObject().AddComponent<engine::ui::Image>().color = {0.3f, 0.3f, 0.4f, 1};
    // No listener is added here: OnClickTransport needs a save point, and the template row has
    // none.
    auto& rowButton = row.gameObject().AddComponent<ButtonEx>();
    auto& item = row.gameObject().AddComponent<CommonUIItem>();
    item.button = &rowButton;
    item.buttons.emplace_back(&rowButton);
    item.tmps.emplace_back(&Label(row.gameObject(), "text", "", 40));
    // Row and button share one label, so a text set through either is the same text.
    rowButton.text = item.tmps.front();
    panel.transportItems.emplace_back(&item);
    list.gameObject().SetActive(false);

    panel.sleepAudio = SoundOfClip("Sleep", 1.5f);
    panel.teleportAudio = SoundOfClip("Teleport", 1.2f);
}

}  // namespace game
