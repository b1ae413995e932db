/*
 * Lists the bag's cells through a type filter, and in Sell mode a tag filter, and shows the
 * selected item beside them. Show picks the mode, subscribes RefreshList to the bag's change event
 * and starts the opening animations. RefreshList then drives the rest: GetList filters the cells,
 * the icons are filled from them, and SelectFirst leads to OnClick, which fills the description
 * pane. Close undoes the subscription, plays the panes outward and leaves the final closing to the
 * end of the fade.
 */
#include "game/screens/BagPanel.h"

#include <algorithm>
#include <any>

#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/core/AssetsManager.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"
#include "game/items/BagSystem.h"
#include "game/screens/RealTimeTweens.h"
#include "game/screens/UIItemList.h"
#include "game/ui/ButtonEx.h"

namespace game {
namespace {

using namespace screentweens;

constexpr const char* kBagKey = "Bag";

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so a missing
// argument and one of another type look the same to the caller. Nothing is converted: an int does
// not pass as a float.
template <class T>
const T* ArgAs(const PanelArgs& args, std::size_t i) {
    return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

// A mode or item type given as itself or as its integer.
template <class E>
bool EnumArg(const PanelArgs& args, std::size_t i, E& out) {
    if (const E* e = ArgAs<E>(args, i)) {
        out = *e;
        return true;
    }
    if (const int* n = ArgAs<int>(args, i)) {
        out = static_cast<E>(*n);
        return true;
    }
    return false;
}

// Accepts a std::string or a C string that is not null. On failure `out` keeps its old value.
bool TextArg(const PanelArgs& args, std::size_t i, std::string& out) {
    if (const auto* s = ArgAs<std::string>(args, i)) {
        out = *s;
        return true;
    }
    if (const auto* c = ArgAs<const char*>(args, i); c && *c) {
        out = *c;
        return true;
    }
    return false;
}

void SetActive(const engine::Handle<engine::SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

// Null while there is no GM or no bag system. A result that is not null therefore proves that both
// exist, which GetList relies on.
BagBase* BagPanel::TheBag() const {
    return GM::ins && GM::ins->bagSystem ? GM::ins->bagSystem->GetContainer(kBagKey) : nullptr;
}

void BagPanel::KillOwnTweens() {
    // The list is moved out first, so a change to tweens_ during a Kill cannot disturb the loop.
    // The clear() gives the moved-from vector a known empty state.
    auto running = std::move(tweens_);
    tweens_.clear();
    for (const auto& t : running) t->Kill(false);
}

void BagPanel::Show(bool isFirstOpen, const PanelArgs& args) {
    UIPanelBase::Show(isFirstOpen, args);
    KillOwnTweens();
    closing_ = false;
    // The rest positions are read at the first opening, before the panes are shifted below.
    // Reading them at a later one could take a position in the middle of a slide as the place to
    // return to.
    if (isFirstOpen) {
        if (leftTrans) leftStartPos = leftTrans->anchoredPosition().x;
        if (rightTrans) rightStartPos = rightTrans->anchoredPosition().x;
    }
    // Both headers start hidden, and the chosen mode turns on its own once its setup is through.
    SetActive(bagHeader, false);
    SetActive(textHeader, false);

    if (args.empty()) {
        SetUpBagMode();
    } else if (!EnumArg(args, 0, mod)) {
        engine::Log::Error("BagPanel: the first argument is not a mode; no list is shown");
    } else if (mod == BagType::Sell) {
        if (SetUpSellMode(args)) {
            RefreshList();
            SetActive(textHeader, true);
        }
    }

    if (BagBase* b = TheBag()) {
        // Removing before adding keeps a single subscription when the panel is shown again without
        // a Close in between.
        b->OnChangeEvent.Remove(this, &BagPanel::RefreshList);
        b->OnChangeEvent.Add(this, &BagPanel::RefreshList);
    }

    // Each pane starts 200 units outside its rest position and slides in. With the template's x of
    // -380 the left pane goes from -580 to -380, and the right one, resting at 560, comes from
    // 760.
    if (engine::ui::RectTransform* left = leftTrans.Get()) {
        left->SetAnchoredPosition({leftStartPos - kPaneSlide, 0});
        Track(AnchoredXTo(*left, leftStartPos, kPaneInTime));
    }
    if (engine::ui::RectTransform* right = rightTrans.Get()) {
        right->SetAnchoredPosition({rightStartPos + kPaneSlide, 0});
        Track(AnchoredXTo(*right, rightStartPos, kPaneInTime));
    }
    if (engine::ui::CanvasGroup* group = canvasGroupForTween.Get()) {
        group->SetAlpha(0);
        Track(AlphaTo(*group, 1, kFadeTime));
    }
    if (GM::ins) GM::ins->ChangeGameState(GameState::Pause);
}

void BagPanel::SetUpBagMode() {
    mod = BagType::Bag;
    const ItemType types[] = {ItemType::consumables};
    for (int i = 0; i < static_cast<int>(std::size(types)); ++i) {
        CommonUIItem* tab = GetOrCreateListItem(typeItems, i, "typeItems");
        if (!tab) break;
        const ItemType type = types[i];
        // Shown again while open: the tab keeps one subscription.
        tab->OnClickEvent.Remove(this, &BagPanel::OnClickType);
        tab->OnClickEvent.Add(this, &BagPanel::OnClickType);
        tab->id = static_cast<std::int32_t>(type);
        if (!tab->tmps.empty() && tab->tmps[0]) tab->tmps[0]->text = BagSystem::GetItemTypeName(type);
        if (!tab->image.empty() && tab->image[0] && static_cast<std::size_t>(i) < typeIcon.size())
            tab->image[0]->sprite = typeIcon[static_cast<std::size_t>(i)];
        typeToUIIndexs[type] = i;
    }
    // Choosing the first tab also fills the grid, since OnClickType ends in RefreshList. Sell mode
    // has no such step, so Show refreshes the list itself.
    if (!typeItems.empty() && typeItems.front()) OnClickType(*typeItems.front());
    SetActive(bagHeader, true);
}

bool BagPanel::SetUpSellMode(const PanelArgs& args) {
    ItemType type = ItemType::all;
    const float* cut = ArgAs<float>(args, 4);
    const double* cutD = ArgAs<double>(args, 4);
    if (!EnumArg(args, 1, type) || !TextArg(args, 2, fillerTag) || !TextArg(args, 3, headerStr) ||
        (!cut && !cutD)) {
        engine::Log::Error(
            "BagPanel: Sell mode takes [Sell, item type, tag, header text, sell cut]; no list is shown");
        return false;
    }
    fillerType = static_cast<std::int32_t>(type);
    sellCut = cut ? *cut : static_cast<float>(*cutD);
    if (headerText) headerText->text = headerStr;
    return true;
}

// The tab's id carries its item type, set in SetUpBagMode, and becomes the filter that GetList
// compares with.
void BagPanel::OnClickType(CommonUIItem& ui) {
    currentSelectTypeItem = &ui;
    fillerType = ui.id;
    for (const auto& tab : typeItems) {
        if (!tab) continue;
        const bool chosen = tab.Get() == &ui;
        // At most two images are faded; the template supplies the icon and the backing in that
        // order. A tab with fewer images is handled by the size check.
        for (std::size_t i = 0; i < std::min<std::size_t>(2, tab->image.size()); ++i)
            if (engine::ui::Image* image = tab->image[i].Get()) FadeTo(*image, chosen ? 1 : 0.5f, kTabTime);
        ScaleTo(tab->transform(), chosen ? 1.5f : 1, kTabTime);
    }
    RefreshList();
}

void BagPanel::ChangeTypeDir(int dir) {
    if (typeItems.empty()) return;
    const int count = static_cast<int>(typeItems.size());
    // With no current tab the search leaves i at 0, so the step counts from the first tab.
    int i = 0;
    for (int k = 0; k < count; ++k)
        if (currentSelectTypeItem && typeItems[static_cast<std::size_t>(k)] == currentSelectTypeItem) i = k;
    int next = i + dir;
    // A step past an end lands on the opposite end. With three tabs, going on from index 2 gives 3
    // and so 0, and going back from index 0 gives -1 and so 2.
    if (next < 0) next = count - 1;
    if (next >= count) next = 0;
    if (CommonUIItem* tab = typeItems[static_cast<std::size_t>(next)].Get()) OnClickType(*tab);
}

void BagPanel::GetList() {
    // Cleared before the container is looked up, so a missing bag gives an empty list and not the
    // previous one.
    bagCellDatas.clear();
    bag = TheBag();
    if (!bag) {
        engine::Log::Error("BagPanel: there is no \"Bag\" container to list");
        return;
    }
    const BagSystem& table = *GM::ins->bagSystem;
    for (const CellData& cell : bag->GetAllItem()) {
        // A cell of an item the table lacks is left out; the lookup logs it.
        const auto config = table.GetItemConfigById(cell.itemId);
        if (!config) continue;
        if (fillerType != static_cast<std::int32_t>(ItemType::all) &&
            static_cast<std::int32_t>(config->itemType) != fillerType)
            continue;
        // Sell mode narrows the type filter further: the item must carry the tag and be sellable.
        if (mod == BagType::Sell && !(config->IsThisTag(fillerTag) && config->canSell)) continue;
        bagCellDatas.push_back(cell);
    }
}

// Rebuilds the grid after a change of the bag or of the filter. The old selection is dropped
// before SelectFirst runs, because SelectFirst reads an empty currentSelectConfig as a sign that
// no selection event has shown an item yet.
void BagPanel::RefreshList() {
    GetList();
    ClearDescPanel();
    currentSelectConfig.reset();
    const BagSystem* table = GM::ins ? GM::ins->bagSystem.get() : nullptr;
    for (std::size_t i = 0; i < bagCellDatas.size() && table; ++i) {
        ItemIcon* icon = GetOrCreateListItem(itemIcons, static_cast<int>(i), "itemIcons");
        if (!icon) break;
        const CellData& cell = bagCellDatas[i];
        icon->gameObject().SetActive(true);
        icon->SetConfig(table->GetItemConfigById(cell.itemId));
        icon->SetCount(cell.count);
        if (ButtonEx* button = icon->button.Get()) {
            // Icons are reused between redraws, so the old handler goes first; otherwise one
            // selection would run OnClick once per redraw.
            button->OnSelectEvent.Clear();
            // The handler holds a handle and looks the icon up when it runs, so an icon that is
            // gone by then is skipped.
            const engine::Handle<ItemIcon> shown(icon);
            button->OnSelectEvent.Add(*this, [this, shown] {
                if (ItemIcon* cellIcon = shown.Get()) OnClick(*cellIcon);
            });
        }
    }
    // Surplus icons are hidden and kept for a longer list later. With five icons and three cells,
    // indices 3 and 4 are turned off.
    for (std::size_t i = bagCellDatas.size(); i < itemIcons.size(); ++i)
        if (itemIcons[i]) itemIcons[i]->gameObject().SetActive(false);
    SelectFirst();
}

void BagPanel::SelectFirst() {
    if (bagCellDatas.empty() || itemIcons.empty() || !itemIcons.front()) {
        DropHiddenSelection();
        return;
    }
    ItemIcon& first = *itemIcons.front();
    // The panel's own manager comes first, with the global one as the fallback.
    UIManager* manager = uiManager ? uiManager.Get() : (GM::ins ? GM::ins->uiManager.Get() : nullptr);
    if (manager && first.button) manager->SelectObj(first.button.Get(), this);
    // Already selected before the redraw, the cell raises no selection: its item is shown here.
    if (!currentSelectConfig) OnClick(first);
}

// Runs when there is no first cell to select. If the selection still sits on a grid cell, it is
// released, so that input does not stay with a hidden button. A selection elsewhere, such as on a
// tab, is left alone.
void BagPanel::DropHiddenSelection() {
    UIManager* manager = uiManager ? uiManager.Get() : (GM::ins ? GM::ins->uiManager.Get() : nullptr);
    if (!manager) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    const engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    for (const auto& icon : itemIcons) {
        if (!icon || !icon->button) continue;
        const engine::SceneObject* cell = &icon->button->gameObject();
        // Either record of the selection is enough, the event system's or the panel's own. Without
        // an event system `selected` is null and matches no cell, so the panel's own record
        // decides.
        if (cell == selected || (currentSelectableObject && &currentSelectableObject->gameObject() == cell)) {
            currentSelectableObject = nullptr;
            manager->SelectObj(nullptr, nullptr);
            return;
        }
    }
}

void BagPanel::ClearDescPanel() {
    if (rightTrans) rightTrans->gameObject().SetActive(false);
}

void BagPanel::OnClick(ItemIcon& icon) {
    // RefreshList hid the whole pane, so it is turned on again before its texts are filled.
    if (rightTrans) rightTrans->gameObject().SetActive(true);
    currentSelectConfig = icon.itemConfig;
    const std::shared_ptr<const BagItemConfig> item = currentSelectConfig;
    if (!item) return;
    if (selectName) selectName->text = item->GetName();
    if (selectDesc) selectDesc->text = item->GetDesc();
    if (itemTypeTip) itemTypeTip->text = BagSystem::GetItemTypeName(item->itemType);
    if (!selectIconImage) return;
    // The image stays off until the new sprite arrives, so the previous item's icon does not
    // appear beside the new name. An item without an icon path leaves it off.
    selectIconImage->SetEnabled(false);
    if (item->iconPath.empty()) return;
    // The callback holds the item by shared pointer and compares it by identity with the current
    // selection. That decides whether a late sprite still belongs in the pane.
    AssetsManager::LoadAssets<engine::Sprite>(
        *this, item->iconPath,
        [this, item](std::shared_ptr<engine::Sprite> sprite) {
            // Another item selected meanwhile keeps its own icon.
            if (!sprite || currentSelectConfig != item) return;
            if (engine::ui::Image* image = selectIconImage.Get()) {
                image->sprite = std::move(sprite);
                image->SetEnabled(true);
            }
        },
        false);
}

void BagPanel::OnClickUse() {
    if (!currentSelectConfig || currentSelectConfig->itemType != ItemType::eqiup) return;
    if (GM::ins && GM::ins->uiManager) GM::ins->uiManager->ShowUIPanel(kEquipPanelName);
}

void BagPanel::Close() {
    // A second Close during the fade does nothing, which keeps the closing steps from running
    // twice. Show resets the flag.
    if (closing_) return;
    closing_ = true;
    UIPanelBase::Close();
    // Opening tweens that are still running are stopped first, or they would pull the panes and
    // the alpha against the closing ones.
    KillOwnTweens();
    if (engine::ui::RectTransform* left = leftTrans.Get())
        Track(AnchoredXTo(*left, leftStartPos - kPaneSlide, kPaneOutTime));
    if (engine::ui::RectTransform* right = rightTrans.Get())
        Track(AnchoredXTo(*right, rightStartPos + kPaneSlide, kPaneOutTime));
    if (BagBase* b = TheBag()) b->OnChangeEvent.Remove(this, &BagPanel::RefreshList);
    // The game resumes here, after the fade and not when Close is called. Without a canvas group
    // there is no fade to wait for, so this runs at once. The slide and the fade both last 0.2
    // seconds, so the panes are out when the panel goes.
    const auto closed = [this] {
        RealClose(true);
        if (GM::ins) GM::ins->ChangeGameState(GameState::Gaming);
    };
    engine::ui::CanvasGroup* group = canvasGroupForTween.Get();
    if (!group) {
        closed();
        return;
    }
    auto fade = AlphaTo(*group, 0, kFadeTime);
    fade->OnComplete(closed);
    Track(fade);
}

}  // namespace game
