/*
 * Builds the widget trees of two save point panels in code and wires them to their panel
 * components. Each builder adds the component to the given root, gets a content frame from
 * widgets::PanelFrame, hangs boxes, pictures, labels and buttons under it and stores pointers to
 * them in the component's fields. Lists get one row to clone from, and views that open later start
 * inactive. Button presses reach the panel's methods through persistent listeners.
 * RegisterSavePointPanels hands both builders to UIManager and gives the game manager the opener
 * for save points.
 */
#include "game/screens/SavePointPanels.h"

#include <memory>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GM.h"
#include "game/screens/BuildEquipPanel.h"
#include "game/screens/SaveBuildPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetLayout.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::ui::RectTransform;

using widgets::Box;
using widgets::Label;
using widgets::Stretched;

engine::ui::Image& Picture(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                           engine::Color color = {1, 1, 1, 1}) {
    auto& image = Box(parent, name, position, size).gameObject().AddComponent<engine::ui::Image>();
    image.color = color;
    // Off so that a picture laid over a button, such as a red marker in its corner, leaves the
    // press to the button beneath.
    image.raycastTarget = false;
    return image;
}

ButtonEx& Button(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                 std::string text) {
    RectTransform& rt = Box(parent, name, position, size);
    auto& face = rt.gameObject().AddComponent<engine::ui::Image>();
    auto& button = rt.gameObject().AddComponent<ButtonEx>();
    // The button needs its face Image as target graphic, so the Image is added first; the label
    // goes on a child object named "text".
    button.targetGraphic = &face;
    button.text = &Label(rt.gameObject(), "text", std::move(text), 40);
    return button;
}

// A canvas group whose view is anchored three quarters of the way across its parent.
engine::ui::CanvasGroup& View(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    RectTransform& rt = Box(parent, name, position, size);
    rt.SetAnchors({0.75f, 0.5f}, {0.75f, 0.5f});
    // Set again because the position is measured from the anchors, which have just moved. In a
    // parent 1920 wide the anchor line is at 1440, so the type group's x of -450 puts it at 990,
    // just right of the middle at 960.
    rt.SetAnchoredPosition(position);
    return rt.gameObject().AddComponent<engine::ui::CanvasGroup>();
}

engine::ui::VerticalLayoutGroup& Column(SceneObject& o, float spacing) {
    auto& layout = o.AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.padding = {10, 10, 10, 10};
    layout.spacing = spacing;
    layout.childAlignment = engine::ui::TextAnchor::UpperCenter;
    // With both expand flags off, spare room is not shared out among the children, and rows stack
    // from the top. In the teleport list, 560 high, five rows of 100 fit exactly: 500, plus four
    // gaps of 10, plus 20 of padding.
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    return layout;
}

// An item cell: its icon and name.
ItemIcon& Icon(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    RectTransform& rt = Box(parent, name, position, size);
    auto& icon = rt.gameObject().AddComponent<ItemIcon>();
    icon.image = &Picture(rt.gameObject(), "image", {}, size);
    // The offsets follow the cell's size. For a 100 by 100 cell the name is centred at y -70 in a
    // box 40 high, so its top edge meets the icon's bottom edge at -50; the count is centred on
    // the corner at (50, -50).
    icon.nameText =
        &Label(Box(rt.gameObject(), "nameText", {0, -size.y / 2 - 20}, {size.x * 2, 40}).gameObject(), "text",
               "", 28);
    icon.count = &Label(Box(rt.gameObject(), "count", {size.x / 2, -size.y / 2}, {80, 40}).gameObject(),
                        "text", "", 24);
    return icon;
}

}  // namespace

// "SaveBuildPanel": a box with the save point's name, the three menu buttons (the craft one with its
// marker), the teleport list over them and a close button.
void BuildSaveBuildPanel(SceneObject& root) {
    // Added before anything else, since PanelFrame takes the panel and the listeners below are
    // bound to it.
    auto& panel = root.AddComponent<SaveBuildPanel>();
    RectTransform& content = widgets::PanelFrame(root, panel, {1200, 800});
    content.gameObject().AddComponent<engine::ui::Image>().color = {0.15f, 0.15f, 0.2f, 1};
    SceneObject& box = content.gameObject();
    panel.buildName = &Label(Box(box, "buildName", {0, 320}, {1000, 100}).gameObject(), "text", "", 56);
    // A child of the box, not of the menu, so the fade of the menu's canvas group leaves it alone
    // and it can serve the teleport list too.
    Button(box, "closeButton", {530, 330}, {100, 100}, "X")
        .onClick.AddPersistentListener(panel, [](SaveBuildPanel& p) { p.Close(); });

    RectTransform& menu = Box(box, "buttonParent", {0, -40}, {1000, 400});
    panel.buttonParent = &menu;
    // One group over the three buttons lets a single alpha fade them together, the craft marker
    // included.
    panel.buttonParentCanvasGroup = &menu.gameObject().AddComponent<engine::ui::CanvasGroup>();
    SceneObject& buttons = menu.gameObject();
    ButtonEx& sleep = Button(buttons, "sleepButton", {-330, 0}, {300, 300}, "睡觉");
    sleep.onClick.AddPersistentListener(panel, &SaveBuildPanel::Sleep);
    panel.defaultSelected = &sleep;
    Button(buttons, "transportButton", {0, 0}, {300, 300}, "传送")
        .onClick.AddPersistentListener(panel, &SaveBuildPanel::ShowTransport);
    ButtonEx& craft = Button(buttons, "buildEquipButton", {330, 0}, {300, 300}, "制作");
    craft.onClick.AddPersistentListener(panel, &SaveBuildPanel::OpenEquipBuildPanel);
    SceneObject& tag =
        Picture(craft.gameObject(), "canCreatWeaponTag", {120, 120}, {40, 40}, {1, 0.2f, 0.2f, 1})
            .gameObject();
    // Hidden until RefreshCreatTag finds something to craft.
    tag.SetActive(false);
    panel.canCreatWeaponTag = &tag;

    // The list reaches from y -320 to 240, which keeps it 30 below the title's box, whose lower
    // edge is at 270.
    RectTransform& list = Box(box, "transpotParent", {0, -40}, {800, 560});
    panel.transpotParent = &list;
    Column(list.gameObject(), 10);
    RectTransform& row = Box(list.gameObject(), "transportItem", {}, {760, 100});
    row.gameObject().AddComponent<engine::ui::Image>().color = {0.3f, 0.3f, 0.4f, 1};
    auto& rowButton = row.gameObject().AddComponent<ButtonEx>();
    auto& item = row.gameObject().AddComponent<CommonUIItem>();
    // The same ButtonEx is stored as `button` and as buttons[0], so a listener added through
    // either lands on the one widget.
    item.button = &rowButton;
    item.buttons.emplace_back(&rowButton);
    item.tmps.emplace_back(&Label(row.gameObject(), "text", "", 40));
    // The row's button and its item share this label; a save point's name written through tmps[0]
    // is also the button's text.
    rowButton.text = item.tmps.front();
    // This first entry has to stay alive, because further rows are cloned from it.
    panel.transportItems.emplace_back(&item);
    // Matches isShowingTrnasport, which starts false: the panel opens on the menu.
    list.gameObject().SetActive(false);

    panel.sleepAudio = SoundOfClip("Sleep", 1.5f);
    panel.teleportAudio = SoundOfClip("Teleport", 1.2f);
}

// "BuildEquipPanel": a full-screen page with a back button and the three views anchored right of the
// middle: the type buttons with their red points, the recipe list and the recipe detail.
void BuildBuildEquipPanel(SceneObject& root) {
    auto& panel = root.AddComponent<BuildEquipPanel>();
    RectTransform& content = widgets::PanelFrame(root, panel, {}, true);
    SceneObject& page = content.gameObject();
    Button(page, "backButton", {-840, 440}, {200, 100}, "返回")
        .onClick.AddPersistentListener(panel, [](BuildEquipPanel& p) { p.Close(); });

    engine::ui::CanvasGroup& types = View(page, "typeGroup", {-450, 0}, {500, 700});
    panel.typeGroup = &types;
    // One entry per type button. The tag serves both as the label and as the argument of
    // ShowEquipList, and the member pointer lets one loop fill three different handle fields. A
    // further type needs an entry here and a field in BuildEquipPanel. Steps of 220 between
    // buttons 160 high leave gaps of 60.
    const struct {
        const char* button;
        const char* point;
        const char* tag;
        float y;
        engine::Handle<SceneObject> BuildEquipPanel::*field;
    } kTypes[] = {{"wuqiButton", "wuqiRedPoint", "武器", 220, &BuildEquipPanel::wuqiRedPoint},
                  {"fangjuButton", "fangjuRedPoint", "防具", 0, &BuildEquipPanel::fangjuRedPoint},
                  {"shipinButton", "shipinRedPoint", "饰品", -220, &BuildEquipPanel::shipinRedPoint}};
    for (const auto& type : kTypes) {
        ButtonEx& button = Button(types.gameObject(), type.button, {0, type.y}, {400, 160}, type.tag);
        // Copied into a string that the listener captures by value: the listener outlives this
        // function, while kTypes does not.
        const std::string tag = type.tag;
        button.onClick.AddPersistentListener(panel, [tag](BuildEquipPanel& p) { p.ShowEquipList(tag); });
        SceneObject& point =
            Picture(button.gameObject(), type.point, {180, 60}, {30, 30}, {1, 0.2f, 0.2f, 1}).gameObject();
        point.SetActive(false);
        panel.*(type.field) = &point;
        // Taken by the first button that finds it empty, so the order of kTypes decides which one
        // is selected by default.
        if (!panel.defaultSelected) panel.defaultSelected = &button;
    }

    engine::ui::CanvasGroup& recipes = View(page, "equipListGroup", {450, 0}, {560, 800});
    panel.equipListGroup = &recipes;
    // A sibling of the list rather than one of its rows, so the column does not lay it out and it
    // can show while the list is empty.
    SceneObject& none = Box(recipes.gameObject(), "noCanCreatEquipGo", {}, {520, 100}).gameObject();
    Label(none, "text", "没有可以制作的装备", 36);
    none.SetActive(false);
    panel.noCanCreatEquipGo = &none;
    RectTransform& list = Box(recipes.gameObject(), "list", {}, {560, 800});
    Column(list.gameObject(), 10);
    RectTransform& row = Box(list.gameObject(), "equipItem", {}, {540, 140});
    row.gameObject().AddComponent<engine::ui::Image>().color = {0.3f, 0.3f, 0.4f, 1};
    auto& rowButton = row.gameObject().AddComponent<ButtonEx>();
    auto& recipe = row.gameObject().AddComponent<CommonUIItem>();
    recipe.button = &rowButton;
    recipe.itemIcons.emplace_back(&Icon(row.gameObject(), "icon", {-200, 10}, {100, 100}));
    recipe.tmps.emplace_back(
        &Label(Box(row.gameObject(), "desc", {60, 0}, {380, 120}).gameObject(), "text", "", 26));
    SceneObject& marker =
        Picture(row.gameObject(), "canCreat", {250, 50}, {30, 30}, {1, 0.2f, 0.2f, 1}).gameObject();
    recipe.gameObjects.emplace_back(&marker);
    // The template holds no recipe yet. It is hidden itself, because hiding only the group would
    // let a blank row appear with the group.
    row.gameObject().SetActive(false);
    panel.equipList.emplace_back(&recipe);
    // Inactive like the detail view below, so the page opens on the type buttons alone.
    recipes.gameObject().SetActive(false);

    engine::ui::CanvasGroup& detail = View(page, "equipCreatGroup", {600, 0}, {800, 900});
    panel.equipCreatGroup = &detail;
    SceneObject& sheet = detail.gameObject();
    panel.creatTitleIcon = &Icon(sheet, "creatTitleIcon", {-250, 330}, {160, 160});
    panel.creatTitleDesc =
        &Label(Box(sheet, "creatTitleDesc", {100, 330}, {500, 200}).gameObject(), "text", "", 28);
    RectTransform& parts = Box(sheet, "parts", {0, -20}, {760, 440});
    Column(parts.gameObject(), 10);
    RectTransform& part = Box(parts.gameObject(), "partItem", {}, {740, 110});
    // This row gets no ButtonEx, unlike the teleport and recipe rows: it only displays a material,
    // and its `button` is not set here.
    auto& material = part.gameObject().AddComponent<CommonUIItem>();
    material.itemIcons.emplace_back(&Icon(part.gameObject(), "icon", {-300, 10}, {80, 80}));
    // The order counts, since the pictures are reached by index: image[0] is dropFrom and image[1]
    // is dayNight.
    material.image.emplace_back(&Picture(part.gameObject(), "dropFrom", {-60, 0}, {200, 90}));
    material.image.emplace_back(&Picture(part.gameObject(), "dayNight", {100, 0}, {60, 60}));
    material.tmps.emplace_back(
        &Label(Box(part.gameObject(), "count", {260, 0}, {180, 60}).gameObject(), "text", "", 36));
    part.gameObject().SetActive(false);
    panel.creatPartsUI.emplace_back(&material);
    panel.creatButton = &Button(sheet, "creatButton", {250, -350}, {240, 110}, "制作");
    panel.creatButton->onClick.AddPersistentListener(panel, &BuildEquipPanel::OnClickCreat);
    detail.gameObject().SetActive(false);

    panel.dayIcon = std::make_shared<engine::Sprite>();
    panel.dayIcon->name = "Day";
    panel.nightIcon = std::make_shared<engine::Sprite>();
    panel.nightIcon->name = "Night";
    panel.creatItemAudio = SoundOfClip("CreatItem", 1.0f);
}

void RegisterSavePointPanels(GM& gm) {
    UIManager::RegisterPanelTemplate(SaveBuildPanel::kPanelName, BuildSaveBuildPanel);
    UIManager::RegisterPanelTemplate(BuildEquipPanel::kPanelName, BuildBuildEquipPanel);
    // Save points hold only the SaveBuildPanelOpener interface, so they need not know the panel
    // class. The opener asks for the panel by name, which is why the templates must be registered
    // before it is used.
    gm.saveBuildPanel = std::make_shared<SaveBuildPanelOpening>();
}

}  // namespace game
