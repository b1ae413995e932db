/*
 * Runs two views that trade places: the group of worn slots and the list of bag items for one
 * slot. Show resets to the slots and subscribes to the player's equipment event, OnClickEquip
 * fills the list and swaps it in, and CloseEquipList swaps back, either from Close or once an item
 * has been put on. Each view has its own tween vector, and a new animation first finishes the old
 * ones through KillAll, so it starts from a settled position. equipListIsShowing decides whether
 * Close leaves the list or the panel.
 */
#include "game/screens/EquipPanel.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/actors/PlayerActor.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/screens/RealTimeTweens.h"
#include "game/screens/UIItemList.h"
#include "game/ui/ButtonEx.h"

namespace game {
namespace {

using namespace screentweens;

void KillAll(std::vector<engine::TweenPtr>& tweens) {
    // Completed, so a fade that hides or a move that places ends where it meant to.
    auto running = std::move(tweens);
    // A moved-from vector has no promised contents, hence the clear. It comes before the kills,
    // since completing a tween can run its callback, and tweens started there belong in the fresh
    // list.
    tweens.clear();
    for (const auto& t : running) t->Kill(true);
}

}  // namespace

std::optional<std::string> EquipPanel::TagOf(EquipCellType cellType) {
    switch (cellType) {
        case EquipCellType::Weapon:
            return "武器";
        case EquipCellType::Armour:
            return "防具";
        case EquipCellType::Accessory1:
            return "饰品";
    }
    return std::nullopt;
}

float EquipPanel::CentreX() const {
    const auto* root = gameObject().GetComponent<engine::ui::RectTransform>();
    return root ? root->WorldCenter().x : transform().position().x;
}

// World units per canvas unit, taken as the root's width in the world over its own width: a rect
// 1920 wide that spans 960 in the world gives 0.5. Without a rect or a width the result is 1,
// which also avoids dividing by zero.
float EquipPanel::CanvasUnit() const {
    const auto* root = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!root || root->rect().width <= 0) return 1;
    const auto corners = root->GetWorldCorners();
    return (corners[2].x - corners[0].x) / root->rect().width;
}

void EquipPanel::StartButtons(std::vector<engine::TweenPtr> tweens) {
    buttonTweens_.insert(buttonTweens_.end(), tweens.begin(), tweens.end());
}

void EquipPanel::StartList(std::vector<engine::TweenPtr> tweens) {
    listTweens_.insert(listTweens_.end(), tweens.begin(), tweens.end());
}

void EquipPanel::Select(engine::ui::Selectable* control) {
    // The panel's own manager comes first and the game manager's is the fallback; without either,
    // or without a control, the selection stays as it was.
    UIManager* manager = uiManager ? uiManager.Get() : (GM::ins ? GM::ins->uiManager.Get() : nullptr);
    if (!manager || !control) return;
    manager->SelectObj(control, this);
    currentSelectableObject = control;
}

void EquipPanel::Show(bool isFirstOpen, const PanelArgs& args) {
    UIPanelBase::Show(isFirstOpen, args);
    ShowTween(ShowTweenType::DownUpMove);
    if (GM::ins) GM::ins->ChangeGameState(GameState::Pause);

    KillAll(buttonTweens_);
    if (engine::ui::RectTransform* group = buttonParent.Get()) {
        engine::Transform& t = group->transform();
        // Must be read before the local y is overwritten below, since the rise ends at this value.
        if (isFirstOpen) buttonHomeY_ = t.localPosition().y;
        group->gameObject().SetActive(true);
        if (engine::ui::CanvasGroup* cg = buttonCg.Get()) {
            cg->SetAlpha(0);
            cg->interactable = cg->blocksRaycasts = true;
            StartButtons({AlphaTo(*cg, 1, kGroupFadeInTime)});
        }
        // Shown again from the list: the group comes back to the centre first.
        engine::Vector3 p = t.position();
        p.x = CentreX();
        t.SetPosition(p);
        engine::Vector3 local = t.localPosition();
        local.y = kGroupRiseFrom;
        t.SetLocalPosition(local);
        StartButtons({LocalYTo(t, buttonHomeY_, kGroupRiseTime, engine::Ease::OutBack)});
    }
    if (eqiupAnim) eqiupAnim->SetBool(kMoveLeft, false);

    KillAll(listTweens_);
    equipListIsShowing = false;
    if (equipListTrans) equipListTrans->gameObject().SetActive(false);

    RefreshCurrentEquip();
    if (PlayerActor* player = GM::ins ? GM::ins->playerActor.Get() : nullptr) {
        // Removed first, so showing the panel again without a Close leaves one subscription, not
        // two.
        player->OnPlayerEquipChangeEvent.Remove(this, &EquipPanel::RefreshCurrentEquip);
        player->OnPlayerEquipChangeEvent.Add(this, &EquipPanel::RefreshCurrentEquip);
    }
    WireSlots();
}

void EquipPanel::WireSlots() {
    // Once per panel: showing it again adds no second handler.
    if (slotsWired_) return;
    slotsWired_ = true;
    // Icons and slot types pair by index, and the shorter vector sets the end: 4 icons with 3
    // types wire at most 3 buttons.
    for (std::size_t i = 0; i < currentEquipIcons.size() && i < equipCellTypes.size(); ++i) {
        ItemIcon* icon = currentEquipIcons[i].Get();
        if (!icon || !icon->button) continue;
        const EquipCellType slot = equipCellTypes[i];
        icon->button->onClick.AddListener(*this, [this, slot] { OnClickEquip(slot); });
    }
}

void EquipPanel::Close() {
    // CloseEquipList clears the flag at once, so a second Close during the slide out already
    // closes the panel.
    if (equipListIsShowing) {
        CloseEquipList();
        return;
    }
    UIPanelBase::Close();
    CloseTween(ShowTweenType::UpDownMove, true);
    if (GM::ins) GM::ins->ChangeGameState(GameState::Gaming);
    if (PlayerActor* player = GM::ins ? GM::ins->playerActor.Get() : nullptr)
        player->OnPlayerEquipChangeEvent.Remove(this, &EquipPanel::RefreshCurrentEquip);
}

void EquipPanel::RefreshCurrentEquip() {
    const PlayerActor* player = GM::ins ? GM::ins->playerActor.Get() : nullptr;
    for (std::size_t i = 0; i < currentEquipIcons.size(); ++i) {
        ItemIcon* icon = currentEquipIcons[i].Get();
        if (!icon) continue;
        // An icon past the end of equipCellTypes has no slot to ask for and is drawn empty, like a
        // slot with nothing worn.
        const ToolObject* tool = player && i < equipCellTypes.size()
                                     ? player->GetEquipOnPlayerEquiping(equipCellTypes[i])
                                     : nullptr;
        if (tool && tool->toolConfig) {
            icon->SetConfig(tool->toolConfig);
            continue;
        }
        if (icon->image) icon->image->SetEnabled(false);
        if (icon->nameText) icon->nameText->text = Mutilang::Get(kEmptySlotKey);
    }
}

void EquipPanel::OnClickEquip(EquipCellType cellType) {
    equipListIsShowing = true;
    listSlot_ = cellType;
    const std::string_view name = EquipCellTypeName(cellType);
    engine::Log::Info(name.empty() ? std::to_string(static_cast<int>(cellType)) : std::string(name));
    // The fade-out of a list just closed is finished here, so its callback hides the list now and
    // not after it has been switched on below.
    KillAll(listTweens_);

    std::vector<CellData> cells;
    const BagSystem* table = GM::ins ? GM::ins->bagSystem.get() : nullptr;
    const std::optional<std::string> tag = TagOf(cellType);
    // Without a bag or a tag, cells stays empty, so the loop below, which uses table unchecked,
    // has a pass only when table exists.
    if (const BagBase* bag = table ? table->GetContainer("Bag") : nullptr; bag && tag)
        cells = bag->GetAllItemByTag(*tag);

    // Rows are reused between openings: 5 items followed by 2 would otherwise leave 3 old rows
    // showing.
    for (const auto& row : equipUiItems)
        if (row) row->gameObject().SetActive(false);
    CommonUIItem* firstRow = nullptr;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        CommonUIItem* row = GetOrCreateListItem(equipUiItems, static_cast<int>(i), "equipUiItems");
        if (!row) break;
        row->gameObject().SetActive(true);
        const std::shared_ptr<const BagItemConfig> item = table->GetItemConfigById(cells[i].itemId);
        if (!row->itemIcons.empty() && row->itemIcons[0]) row->itemIcons[0]->SetConfig(item);
        if (!row->tmps.empty() && row->tmps[0] && item) row->tmps[0]->text = item->GetDescWithValue();
        if (ButtonEx* button = row->button.Get()) {
            // A reused row still carries the handler of its earlier item, which would be put on as
            // well.
            button->onClick.RemoveAllListeners();
            // A handle, not a bare pointer, because the callback given to AddEquip may run after
            // the panel is gone.
            const engine::Handle<EquipPanel> self(this);
            button->onClick.AddListener(*this, [self, item, cellType] {
                PlayerActor* player = GM::ins ? GM::ins->playerActor.Get() : nullptr;
                if (!player) {
                    engine::Log::Error("EquipPanel: there is no player to put \"" + item->id + "\" on");
                    return;
                }
                player->AddEquip(item, cellType, [self](ToolObject&) {
                    EquipPanel* panel = self.Get();
                    // If the list has been closed in the meantime, closing it again would replay
                    // the slide and move the selection.
                    if (panel && panel->equipListIsShowing) panel->CloseEquipList();
                });
            });
            if (!firstRow) firstRow = row;
        }
    }
    HideButtons();

    if (engine::ui::RectTransform* list = equipListTrans.Get()) {
        list->gameObject().SetActive(true);
        list->SetAnchoredPositionX(kListOutX);
        StartList({AnchoredXTo(*list, kListInX, kListInTime, engine::Ease::OutBack)});
        if (engine::ui::CanvasGroup* cg = equipListCanvas.Get()) {
            cg->SetAlpha(0);
            StartList({AlphaTo(*cg, 1, kListInTime)});
        }
    }
    if (firstRow) Select(firstRow->button.Get());
}

void EquipPanel::CloseEquipList() {
    equipListIsShowing = false;
    KillAll(listTweens_);
    if (engine::ui::RectTransform* list = equipListTrans.Get()) {
        const engine::Handle<engine::SceneObject> listObject(&list->gameObject());
        const auto hide = [listObject] {
            if (engine::SceneObject* o = listObject.Get()) o->SetActive(false);
        };
        auto slide = AnchoredXTo(*list, kListOutX, kListOutTime, engine::Ease::OutBack);
        engine::ui::CanvasGroup* cg = equipListCanvas.Get();
        // Without a canvas group the slide itself carries the hide callback; both last
        // kListOutTime, so the list goes off as the movement ends.
        auto fade = cg ? AlphaTo(*cg, 0, kListOutTime) : slide;
        fade->OnComplete(hide);
        StartList({slide});
        if (cg) StartList({fade});
    }
    // The slots must be interactable again before one of them is selected below.
    ShowButtons();
    if (!listSlot_) return;
    const auto at = std::find(equipCellTypes.begin(), equipCellTypes.end(), *listSlot_);
    const auto i = static_cast<std::size_t>(at - equipCellTypes.begin());
    if (i < currentEquipIcons.size() && currentEquipIcons[i]) Select(currentEquipIcons[i]->button.Get());
}

void EquipPanel::ShowButtons() {
    KillAll(buttonTweens_);
    if (engine::ui::RectTransform* group = buttonParent.Get())
        StartButtons({WorldXTo(group->transform(), CentreX(), kButtonsTime, engine::Ease::Linear)});
    if (engine::ui::CanvasGroup* cg = buttonCg.Get()) {
        cg->interactable = cg->blocksRaycasts = true;
        StartButtons({AlphaTo(*cg, 1, kButtonsTime, engine::Ease::Linear)});
    }
    if (eqiupAnim) eqiupAnim->SetBool(kMoveLeft, false);
}

// The target is measured from the centre and not from the group's present place, so repeated calls
// do not push it further out. At 0.5 world units per canvas unit the offset is -1000 * 0.5, which
// puts the group 500 world units left of the centre.
void EquipPanel::HideButtons() {
    KillAll(buttonTweens_);
    if (engine::ui::RectTransform* group = buttonParent.Get())
        StartButtons({WorldXTo(group->transform(), CentreX() + kButtonsHiddenX * CanvasUnit(), kButtonsTime,
                               engine::Ease::Linear)});
    // Out of view, the slots take no presses and no navigation.
    if (engine::ui::CanvasGroup* cg = buttonCg.Get()) {
        cg->interactable = cg->blocksRaycasts = false;
        StartButtons({AlphaTo(*cg, 0, kButtonsTime, engine::Ease::Linear)});
    }
    if (eqiupAnim) eqiupAnim->SetBool(kMoveLeft, true);
}

}  // namespace game
