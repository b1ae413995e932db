/*
 * Builds the bag panel's widget tree under the given root and stores pointers to its widgets in
 * the fields of the BagPanel component it adds. A left pane holds the headers, the row of tabs and
 * the item grid; a right pane holds the details of one selected item. Only the first tab and the
 * first grid cell are made here, each as the first entry of its list. Presses reach the panel
 * through the listeners bound to it here.
 */
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/BagPanel.h"
#include "game/screens/ItemPanelWidgets.h"
#include "game/screens/PanelTemplates.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CommonUIItem.h"

namespace game {

using namespace itemwidgets;

void BagPanelTemplate(SceneObject& root) {
    Stretch(ui::RectTransform::Of(root));
    auto& panel = root.AddComponent<BagPanel>();
    panel.isTopPanel = true;
    panel.canClose = true;
    panel.canvasGroupForTween = &root.AddComponent<ui::CanvasGroup>();
    Backdrop(Stretch(Rect(root, "backGround", {}, {})).gameObject(), kShade);

    SceneObject& left = Rect(root, "leftTrans", {-380, 0}, {1020, 880}).gameObject();
    Backdrop(left, kPane);
    panel.leftTrans = &ui::RectTransform::Of(left);
    SceneObject& bagHeader = Rect(left, "bagHeader", {0, 395}, {980, 70}).gameObject();
    Label(bagHeader, "text", {}, {980, 70}, 44, "背包");
    panel.bagHeader = &bagHeader;
    // Takes the same rectangle as bagHeader, but with a text the panel can set in place of a fixed
    // caption.
    SceneObject& textHeader = Rect(left, "textHeader", {0, 395}, {980, 70}).gameObject();
    panel.headerText = &Label(textHeader, "headerText", {}, {980, 70}, 44);
    panel.textHeader = &textHeader;

    // The tabs in a row between the two buttons that step through them.
    Button(left, "typeLeftButton", {-450, 310}, {70, 70}, "<")
        .onClick.AddPersistentListener(panel, [](BagPanel& p) { p.ChangeTypeDir(-1); });
    Button(left, "typeRightButton", {450, 310}, {70, 70}, ">")
        .onClick.AddPersistentListener(panel, [](BagPanel& p) { p.ChangeTypeDir(1); });
    SceneObject& typeRow = Rect(left, "typeRow", {0, 310}, {800, 80}).gameObject();
    // Tabs keep their own width of 160: four of them take 4 * 160 + 3 * 20 = 700 of the row's 800,
    // while five would need 880.
    auto& tabs = typeRow.AddComponent<ui::HorizontalLayoutGroup>();
    tabs.spacing = 20;
    tabs.childForceExpandWidth = false;
    tabs.childAlignment = ui::TextAnchor::MiddleCenter;
    SceneObject& tabObject = Rect(typeRow, "typeItems0", {}, {160, 70}).gameObject();
    auto& tab = tabObject.AddComponent<CommonUIItem>();
    auto& tabButton = tabObject.AddComponent<ButtonEx>();
    auto& tabBacking = Backdrop(tabObject, kCell);
    tabButton.targetGraphic = &tabBacking;
    tab.button = &tabButton;
    auto& tabIcon = Rect(tabObject, "icon", {-50, 0}, {50, 50}).gameObject().AddComponent<ui::Image>();
    tabIcon.raycastTarget = false;
    // The order counts for code that reads the list by index: the icon is entry 0, the backing
    // entry 1. The backing is also the graphic the button tints.
    tab.image = {&tabIcon, &tabBacking};
    tab.tmps = {&Label(tabObject, "text", {25, 0}, {100, 60}, 28)};
    panel.typeItems = {&tab};

    // Six columns fill the width exactly: 6 * 150 + 5 * 12 = 960. Four rows take 636 of the 680 in
    // height, so a change to the cell size or the spacing has to be worked out again against both.
    SceneObject& grid = Rect(left, "itemGrid", {0, -50}, {960, 680}).gameObject();
    auto& layout = grid.AddComponent<ui::GridLayoutGroup>();
    layout.cellSize = {150, 150};
    layout.spacing = {12, 12};
    layout.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 6;
    panel.itemIcons = {&Cell(grid, "itemIcons0", {}, {150, 150})};

    SceneObject& right = Rect(root, "rightTrans", {560, 0}, {640, 880}).gameObject();
    Backdrop(right, kPane);
    panel.rightTrans = &ui::RectTransform::Of(right);
    auto& selectIcon =
        Rect(right, "selectIconImage", {0, 250}, {240, 240}).gameObject().AddComponent<ui::Image>();
    selectIcon.raycastTarget = false;
    panel.selectIconImage = &selectIcon;
    panel.selectName = &Label(right, "selectName", {0, 90}, {600, 60}, 40);
    panel.itemTypeTip = &Label(right, "itemTypeTip", {0, 35}, {600, 40}, 28);
    panel.selectDesc = &Label(right, "selectDesc", {0, -140}, {580, 280}, 30);
    Button(right, "useButton", {0, -360}, {300, 90}, "使用")
        .onClick.AddPersistentListener(panel, &BagPanel::OnClickUse);

    // UIManagerClose belongs to the base class, so the panel is cast to make the listener's target
    // match the method's class.
    Button(root, "closeButton", {880, 460}, {90, 90}, "×")
        .onClick.AddPersistentListener(static_cast<UIPanelBase&>(panel), &UIPanelBase::UIManagerClose);
}

}  // namespace game
