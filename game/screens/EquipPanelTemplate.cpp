/*
 * Builds the equipment panel's object tree: a shade, and over it a content object holding the slot
 * group and the item list. The slot group and the list each get a canvas group of their own, so
 * one can fade while the other stays, and the content has a third for the panel as a whole. The
 * handles set here are what `EquipPanel` works through at run time.
 */
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/EquipPanel.h"
#include "game/screens/ItemPanelWidgets.h"
#include "game/screens/PanelTemplates.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CommonUIItem.h"

namespace game {

using namespace itemwidgets;

namespace {

std::shared_ptr<engine::AnimatorController> EquipAnimator() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "EqiupPanel";
    controller->animationClips = {{"Slots", 0.3f}, {"List", 0.3f}};
    // The bool is declared through the panel's own constant, so the name the panel sets and the
    // name the controller knows can't drift apart.
    controller->parameters = {{EquipPanel::kMoveLeft, engine::AnimatorControllerParameterType::Bool}};
    return controller;
}

}  // namespace

void EquipPanelTemplate(SceneObject& root) {
    Stretch(ui::RectTransform::Of(root));
    auto& panel = root.AddComponent<EquipPanel>();
    panel.isTopPanel = true;
    panel.canClose = true;
    // Rect gets an empty position and size because Stretch overwrites both.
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
    panel.buttonCg = &slots.AddComponent<ui::CanvasGroup>();
    const EquipCellType order[] = {EquipCellType::Weapon, EquipCellType::Armour, EquipCellType::Accessory1};
    // Both vectors grow in the same pass because they are matched by index: equipCellTypes[i] is
    // the slot of currentEquipIcons[i]. The centres fall at x = -300, 0 and 300, which leaves gaps
    // of 60 between cells 240 wide.
    for (int i = 0; i < 3; ++i) {
        panel.currentEquipIcons.emplace_back(&Cell(slots, "currentEquipIcons" + std::to_string(i),
                                                   {-300.0f + 300.0f * static_cast<float>(i), 0},
                                                   {240, 240}));
        panel.equipCellTypes.push_back(order[i]);
    }
    panel.defaultSelected = panel.currentEquipIcons.front()->button.Get();

    // The list for one slot comes in from the right edge.
    ui::RectTransform& list = Rect(content, "equipListTrans", {EquipPanel::kListOutX, 0}, {880, 900});
    // Anchored to the middle of the content's right edge, so x counts from that edge: kListOutX
    // (400) lies beyond it and kListInX (-462) inside it.
    list.SetAnchors({1, 0.5f}, {1, 0.5f});
    Backdrop(list.gameObject(), kPane);
    panel.equipListTrans = &list;
    panel.equipListCanvas = &list.gameObject().AddComponent<ui::CanvasGroup>();
    SceneObject& rows = Rect(list.gameObject(), "rows", {}, {840, 860}).gameObject();
    auto& column = rows.AddComponent<ui::VerticalLayoutGroup>();
    column.spacing = 12;
    // Without forced expansion the rows stack from the top instead of spreading over the column.
    // At 180 high and 12 apart, four rows take 756 of the 860 units; a fifth would need 948.
    column.childForceExpandHeight = false;
    column.childAlignment = ui::TextAnchor::UpperCenter;
    SceneObject& rowObject = Rect(rows, "equipUiItems0", {}, {840, 180}).gameObject();
    auto& row = rowObject.AddComponent<CommonUIItem>();
    auto& rowButton = rowObject.AddComponent<ButtonEx>();
    rowButton.targetGraphic = &Backdrop(rowObject, kCell);
    row.button = &rowButton;
    row.itemIcons = {&Cell(rowObject, "itemIcon", {-330, 0}, {160, 160}, false)};
    row.tmps = {&Label(rowObject, "text", {90, 0}, {620, 160}, 28)};
    panel.equipUiItems = {&row};
    // Starts inactive to agree with equipListIsShowing, which is false by default.
    list.gameObject().SetActive(false);
}

}  // namespace game
