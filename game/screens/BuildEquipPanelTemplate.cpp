/*
 * Builds the crafting panel's widget tree and fills the editor fields that BuildEquipPanel works
 * on. The views are siblings on one page, placed where the panel's slides expect them; only the
 * type list starts active. Each of the two row lists gets a single hidden row, which the panel
 * reuses as its first entry and as the pattern for further ones. The order in which a row's icons,
 * images and texts are added has to match the indexes that ShowEquipList and ShowCreatPanel read.
 */
#include <memory>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/BuildEquipPanel.h"
#include "game/screens/PanelTemplates.h"
#include "game/screens/SavePointWidgets.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/WidgetLayout.h"

namespace game {

using namespace savepointwidgets;

// "BuildEquipPanel": a full-screen page with a back button and the three views anchored right of the
// middle: the type buttons with their red points, the recipe list and the recipe detail.
void BuildEquipPanelTemplate(SceneObject& root) {
    auto& panel = root.AddComponent<BuildEquipPanel>();
    RectTransform& content = widgets::PanelFrame(root, panel, {}, true);
    SceneObject& page = content.gameObject();
    // Goes through the panel's Close, so it steps back one view and leaves the panel only from the
    // type list.
    Button(page, "backButton", {-840, 440}, {200, 100}, "返回")
        .onClick.AddPersistentListener(panel, [](BuildEquipPanel& p) { p.Close(); });

    engine::ui::CanvasGroup& types = View(page, "typeGroup", {-450, 0}, {500, 700});
    panel.typeGroup = &types;
    // One entry per type: names, tag, height and the panel field that receives the red point. The
    // tag is both the button's caption and the key for finding recipes, so it has to equal the
    // text used in RefreshTypeCanCreatTag.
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
        const std::string tag = type.tag;
        // The tag is captured by value, because the listener outlives the loop.
        button.onClick.AddPersistentListener(panel, [tag](BuildEquipPanel& p) { p.ShowEquipList(tag); });
        SceneObject& point =
            Picture(button.gameObject(), type.point, {180, 60}, {30, 30}, {1, 0.2f, 0.2f, 1}).gameObject();
        point.SetActive(false);
        panel.*(type.field) = &point;
        // The first button made becomes the default selection, here the one for "武器", unless one
        // is already set.
        if (!panel.defaultSelected) panel.defaultSelected = &button;
    }

    // Starts at x 450, the same place where BuildEquipPanel::Show parks the list before its first
    // slide.
    engine::ui::CanvasGroup& recipes = View(page, "equipListGroup", {450, 0}, {560, 800});
    panel.equipListGroup = &recipes;
    // A sibling of the list and not a child, so the column does not arrange it as a row.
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
    // ShowEquipList reads entry 0 of each list: the icon, the description, and the marker that
    // shows when the item can be crafted now.
    recipe.itemIcons.emplace_back(&Icon(row.gameObject(), "icon", {-200, 10}, {100, 100}));
    recipe.tmps.emplace_back(
        &Label(Box(row.gameObject(), "desc", {60, 0}, {380, 120}).gameObject(), "text", "", 26));
    SceneObject& marker =
        Picture(row.gameObject(), "canCreat", {250, 50}, {30, 30}, {1, 0.2f, 0.2f, 1}).gameObject();
    recipe.gameObjects.emplace_back(&marker);
    // Hidden as a pattern; ShowEquipList switches a row on once it has an item for it.
    row.gameObject().SetActive(false);
    panel.equipList.emplace_back(&recipe);
    recipes.gameObject().SetActive(false);

    // 600 is the x from which ShowHideCreatPanel slides the detail in and to which it returns.
    engine::ui::CanvasGroup& detail = View(page, "equipCreatGroup", {600, 0}, {800, 900});
    panel.equipCreatGroup = &detail;
    SceneObject& sheet = detail.gameObject();
    panel.creatTitleIcon = &Icon(sheet, "creatTitleIcon", {-250, 330}, {160, 160});
    panel.creatTitleDesc =
        &Label(Box(sheet, "creatTitleDesc", {100, 330}, {500, 200}).gameObject(), "text", "", 28);
    RectTransform& parts = Box(sheet, "parts", {0, -20}, {760, 440});
    Column(parts.gameObject(), 10);
    RectTransform& part = Box(parts.gameObject(), "partItem", {}, {740, 110});
    auto& material = part.gameObject().AddComponent<CommonUIItem>();
    material.itemIcons.emplace_back(&Icon(part.gameObject(), "icon", {-300, 10}, {80, 80}));
    // Entry 0 is the place where the material drops, entry 1 the day or night icon. ShowCreatPanel
    // picks them by these positions, so swapping the two lines would mix them up.
    material.image.emplace_back(&Picture(part.gameObject(), "dropFrom", {-60, 0}, {200, 90}));
    material.image.emplace_back(&Picture(part.gameObject(), "dayNight", {100, 0}, {60, 60}));
    material.tmps.emplace_back(
        &Label(Box(part.gameObject(), "count", {260, 0}, {180, 60}).gameObject(), "text", "", 36));
    part.gameObject().SetActive(false);
    panel.creatPartsUI.emplace_back(&material);
    // Whether it can be pressed is decided by ShowCreatPanel each time a detail is shown.
    panel.creatButton = &Button(sheet, "creatButton", {250, -350}, {240, 110}, "制作");
    panel.creatButton->onClick.AddPersistentListener(panel, &BuildEquipPanel::OnClickCreat);
    detail.gameObject().SetActive(false);

    // Only the names are set on these two sprites; the panel shares them among its material rows.
    panel.dayIcon = std::make_shared<engine::Sprite>();
    panel.dayIcon->name = "Day";
    panel.nightIcon = std::make_shared<engine::Sprite>();
    panel.nightIcon->name = "Night";
    panel.creatItemAudio = SoundOfClip("CreatItem", 1.0f);
}

}  // namespace game
