/*
 * Builds the widget trees of the bag and equipment panels in code. Small helpers create a named
 * object under a parent, add its components and return a reference, and the two builders store the
 * addresses of those parts in the panel's fields. The panels work through these fields at run
 * time, so a widget that is not assigned here stays unknown to its panel. RegisterBagPanels ties
 * each builder to the name under which its panel is opened.
 */
#include "game/screens/BagPanelTemplates.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/BagPanel.h"
#include "game/screens/EquipPanel.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/ItemIcon.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// Colours are given as red, green, blue and alpha, so the shade is black at 60 percent opacity.
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kPane{0.12f, 0.12f, 0.16f, 0.95f};
constexpr Color kCell{0.25f, 0.25f, 0.3f, 1};
constexpr Color kButton{0.3f, 0.45f, 0.7f, 1};

ui::RectTransform& Rect(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
    ui::RectTransform& rt = ui::RectTransform::Of(o);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// With the anchors on opposite corners of the parent, the size delta counts as a difference from
// the parent's size, so zero makes the rectangle fill it.
ui::RectTransform& Stretch(ui::RectTransform& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({});
    rt.SetAnchoredPosition({});
    return rt;
}

ui::Image& Backdrop(SceneObject& o, Color color) {
    auto& image = o.AddComponent<ui::Image>();
    image.color = color;
    return image;
}

// A text that lets presses through.
ui::Text& Label(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
                std::string text = "") {
    auto& label = Rect(parent, name, position, size).gameObject().AddComponent<ui::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.raycastTarget = false;
    return label;
}

// The backdrop sits on the button's own object and is its target graphic. The label covers the
// same area but ignores raycasts, so a press on the text reaches the button.
ButtonEx& Button(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                 std::string text) {
    SceneObject& o = Rect(parent, name, position, size).gameObject();
    auto& button = o.AddComponent<ButtonEx>();
    button.targetGraphic = &Backdrop(o, kButton);
    button.text = &Label(o, "text", {}, size, 36, std::move(text));
    return button;
}

// An item cell: the icon, the name and the count on a backing that is its button, unless the cell
// sits on a button of its own (a list row).
ItemIcon& Cell(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
               bool withButton = true) {
    SceneObject& o = Rect(parent, name, position, size).gameObject();
    auto& icon = o.AddComponent<ItemIcon>();
    auto& backing = Backdrop(o, kCell);
    if (withButton) {
        auto& button = o.AddComponent<ButtonEx>();
        button.targetGraphic = &backing;
        icon.button = &button;
    } else {
        // Without a button of its own the backing must let presses through, or it would cover part
        // of the row's button.
        backing.raycastTarget = false;
    }
    // The parts are placed from the cell's size. For a 150 by 150 cell the image is 120 by 120 and
    // raised by 10, the name is centred at y = -61 along the lower edge, and the count at (45, 59)
    // in the upper right corner.
    auto& image =
        Rect(o, "image", {0, 10}, {size.x - 30, size.y - 30}).gameObject().AddComponent<ui::Image>();
    image.raycastTarget = false;
    icon.image = &image;
    icon.nameText = &Label(o, "nameText", {0, -size.y / 2 + 14}, {size.x, 28}, 22);
    icon.count = &Label(o, "count", {size.x / 2 - 30, size.y / 2 - 16}, {60, 28}, 22);
    return icon;
}

std::shared_ptr<engine::AnimatorController> EquipAnimator() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "EqiupPanel";
    controller->animationClips = {{"Slots", 0.3f}, {"List", 0.3f}};
    // The parameter's name comes from EquipPanel's constant, so the panel and its controller
    // cannot drift apart.
    controller->parameters = {{EquipPanel::kMoveLeft, engine::AnimatorControllerParameterType::Bool}};
    return controller;
}

}  // namespace

void BuildBagPanel(SceneObject& root) {
    Stretch(ui::RectTransform::Of(root));
    auto& panel = root.AddComponent<BagPanel>();
    panel.isTopPanel = true;
    panel.canClose = true;
    // The group sits on the root, so the panel's fade takes in the shade, both panes and the close
    // button together.
    panel.canvasGroupForTween = &root.AddComponent<ui::CanvasGroup>();
    Backdrop(Stretch(Rect(root, "backGround", {}, {})).gameObject(), kShade);

    // The x given here becomes the pane's rest position when BagPanel first shows. The left pane
    // spans -890 to 130 and the right one 240 to 880, which leaves a gap of 110 between them.
    SceneObject& left = Rect(root, "leftTrans", {-380, 0}, {1020, 880}).gameObject();
    Backdrop(left, kPane);
    panel.leftTrans = &ui::RectTransform::Of(left);
    SceneObject& bagHeader = Rect(left, "bagHeader", {0, 395}, {980, 70}).gameObject();
    Label(bagHeader, "text", {}, {980, 70}, 44, "背包");
    panel.bagHeader = &bagHeader;
    // Both headers take the same place, which works because BagPanel::Show hides both and then
    // turns on one at most.
    SceneObject& textHeader = Rect(left, "textHeader", {0, 395}, {980, 70}).gameObject();
    panel.headerText = &Label(textHeader, "headerText", {}, {980, 70}, 44);
    panel.textHeader = &textHeader;

    // The tabs in a row between the two buttons that step through them.
    Button(left, "typeLeftButton", {-450, 310}, {70, 70}, "<")
        .onClick.AddPersistentListener(panel, [](BagPanel& p) { p.ChangeTypeDir(-1); });
    // The callback receives the panel as its argument and captures nothing, so it holds no pointer
    // of its own to the template's panel.
    Button(left, "typeRightButton", {450, 310}, {70, 70}, ">")
        .onClick.AddPersistentListener(panel, [](BagPanel& p) { p.ChangeTypeDir(1); });
    SceneObject& typeRow = Rect(left, "typeRow", {0, 310}, {800, 80}).gameObject();
    auto& tabs = typeRow.AddComponent<ui::HorizontalLayoutGroup>();
    tabs.spacing = 20;
    tabs.childForceExpandWidth = false;
    tabs.childAlignment = ui::TextAnchor::MiddleCenter;
    // This one tab is the template for the row, and also the tab at index 0.
    SceneObject& tabObject = Rect(typeRow, "typeItems0", {}, {160, 70}).gameObject();
    auto& tab = tabObject.AddComponent<CommonUIItem>();
    auto& tabButton = tabObject.AddComponent<ButtonEx>();
    auto& tabBacking = Backdrop(tabObject, kCell);
    tabButton.targetGraphic = &tabBacking;
    tab.button = &tabButton;
    auto& tabIcon = Rect(tabObject, "icon", {-50, 0}, {50, 50}).gameObject().AddComponent<ui::Image>();
    tabIcon.raycastTarget = false;
    // The order matters: BagPanel puts the type's icon into image[0], and it fades the first two
    // entries when the selection changes.
    tab.image = {&tabIcon, &tabBacking};
    // BagPanel writes the item type's name into tmps[0].
    tab.tmps = {&Label(tabObject, "text", {25, 0}, {100, 60}, 28)};
    panel.typeItems = {&tab};

    // Six columns of 150 with five gaps of 12 make 960, exactly the grid's width. A change to the
    // cell size, the spacing or the column count needs a new width here.
    SceneObject& grid = Rect(left, "itemGrid", {0, -50}, {960, 680}).gameObject();
    auto& layout = grid.AddComponent<ui::GridLayoutGroup>();
    layout.cellSize = {150, 150};
    layout.spacing = {12, 12};
    layout.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 6;
    // Further cells are made from this one, and it is itself the first cell, the one BagPanel
    // selects after a redraw.
    panel.itemIcons = {&Cell(grid, "itemIcons0", {}, {150, 150})};

    // The use button is a child of this pane, so it disappears with the description whenever the
    // list is redrawn or empty.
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

    // The cast makes the listener's target type agree with the class of the member pointer. The
    // press goes through UIManagerClose and not straight to the panel's Close.
    Button(root, "closeButton", {880, 460}, {90, 90}, "×")
        .onClick.AddPersistentListener(static_cast<UIPanelBase&>(panel), &UIPanelBase::UIManagerClose);
}

void BuildEquipPanel(SceneObject& root) {
    Stretch(ui::RectTransform::Of(root));
    auto& panel = root.AddComponent<EquipPanel>();
    panel.isTopPanel = true;
    panel.canClose = true;
    // The shade is a sibling of the content and not its parent, so the content's canvas group and
    // transform can be animated without touching it.
    panel.backGroundForTween =
        &Backdrop(Stretch(Rect(root, "backGroundForTween", {}, {})).gameObject(), kShade);
    SceneObject& content = Stretch(Rect(root, "contentForTween", {}, {})).gameObject();
    panel.contentForTween = &ui::RectTransform::Of(content);
    panel.canvasGroupForTween = &content.AddComponent<ui::CanvasGroup>();
    auto& anim = content.AddComponent<engine::Animator>();
    anim.runtimeAnimatorController = EquipAnimator();
    panel.eqiupAnim = &anim;

    // The slots: weapon, armour, accessory.
    SceneObject& slots = Rect(content, "buttonParent", {}, {900, 320}).gameObject();
    panel.buttonParent = &ui::RectTransform::Of(slots);
    // The slots and the list below have a canvas group each, so either side can be faded or
    // blocked alone.
    panel.buttonCg = &slots.AddComponent<ui::CanvasGroup>();
    const EquipCellType order[] = {EquipCellType::Weapon, EquipCellType::Armour, EquipCellType::Accessory1};
    // The slots stand at x = -300, 0 and 300; at 240 wide they leave gaps of 60. An icon and its
    // cell type are added in the same pass, so an index means the same slot in both lists.
    for (int i = 0; i < 3; ++i) {
        panel.currentEquipIcons.emplace_back(&Cell(slots, "currentEquipIcons" + std::to_string(i),
                                                   {-300.0f + 300.0f * static_cast<float>(i), 0},
                                                   {240, 240}));
        panel.equipCellTypes.push_back(order[i]);
    }
    // This must follow the loop, which creates the first slot. Its button exists because Cell adds
    // one unless told otherwise.
    panel.defaultSelected = panel.currentEquipIcons.front()->button.Get();

    // The list for one slot comes in from the right edge.
    ui::RectTransform& list = Rect(content, "equipListTrans", {EquipPanel::kListOutX, 0}, {880, 900});
    // Both anchors lie on the middle of the right edge, so the list's x offset is measured from
    // that edge and not from the centre.
    list.SetAnchors({1, 0.5f}, {1, 0.5f});
    Backdrop(list.gameObject(), kPane);
    panel.equipListTrans = &list;
    panel.equipListCanvas = &list.gameObject().AddComponent<ui::CanvasGroup>();
    SceneObject& rows = Rect(list.gameObject(), "rows", {}, {840, 860}).gameObject();
    auto& column = rows.AddComponent<ui::VerticalLayoutGroup>();
    column.spacing = 12;
    column.childForceExpandHeight = false;
    column.childAlignment = ui::TextAnchor::UpperCenter;
    SceneObject& rowObject = Rect(rows, "equipUiItems0", {}, {840, 180}).gameObject();
    auto& row = rowObject.AddComponent<CommonUIItem>();
    auto& rowButton = rowObject.AddComponent<ButtonEx>();
    rowButton.targetGraphic = &Backdrop(rowObject, kCell);
    row.button = &rowButton;
    // The icon is built without a button, so the whole row acts as one. It spans x from -410 to
    // -250 and the text from -220 to 400, inside the row's 840.
    row.itemIcons = {&Cell(rowObject, "itemIcon", {-330, 0}, {160, 160}, false)};
    row.tmps = {&Label(rowObject, "text", {90, 0}, {620, 160}, 28)};
    panel.equipUiItems = {&row};
    // The list starts inactive, so the panel opens with the slots alone.
    list.gameObject().SetActive(false);
}

// The names are the panels' own constants. BagPanel opens the equipment panel by kEquipPanelName,
// which has to stay equal to EquipPanel::kPanelName for that to find this template.
void RegisterBagPanels() {
    UIManager::RegisterPanelTemplate(BagPanel::kPanelName, BuildBagPanel);
    UIManager::RegisterPanelTemplate(EquipPanel::kPanelName, BuildEquipPanel);
}

}  // namespace game
