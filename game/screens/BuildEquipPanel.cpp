/*
 * Drives the crafting panel as a small state machine: panelState names the current view,
 * ShowEquipList and ShowCreatPanel go forward, and Close goes back. Each view keeps its own list
 * of tweens, which is restarted before new ones are added, so quick changes of view do not fight
 * each other. Crafting has two halves: OnClickCreat takes the materials, and GiveItem adds the
 * item under the covered screen and then walks back through Close. The crafting_ flag blocks both
 * entry points between the halves. Recipes and counts are read from the bag again at each refresh
 * and are not cached.
 */
#include "game/screens/BuildEquipPanel.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/core/AssetsManager.h"
#include "game/core/GM.h"
#include "game/items/BagSystem.h"
#include "game/screens/PanelTweens.h"
#include "game/screens/SaveBuildPanel.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/UIItemRows.h"

namespace game {

namespace {

using engine::Ease;
using engine::ui::RectTransform;
using namespace paneltweens;

// Counting what is held, taking the materials and adding the crafted item all use this one
// container; they have to agree on it.
const std::string kBag = "Bag";
// The tweening facility's own default, which the view slides keep.
constexpr Ease kViewEase = Ease::OutQuad;

// Looked up on each call, so it gives null while there is no GM or it has no bag system. Callers
// treat that as having no items.
BagSystem* Items() {
    return GM::ins ? GM::ins->bagSystem.get() : nullptr;
}

BagBase* Bag() {
    BagSystem* items = Items();
    return items ? items->GetContainer(kBag) : nullptr;
}

RectTransform& RectOf(engine::ui::CanvasGroup& group) {
    return RectTransform::Of(group.gameObject());
}

// An empty handle is skipped, so a template may leave out a red point or a marker.
void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// Starts over at the type list whatever view was showing before. The other two views are switched
// off, and the type list swings in from the right.
void BuildEquipPanel::Show(bool isFirstOpen, const PanelArgs& args) {
    UIPanelBase::Show(isFirstOpen, args);
    ShowTween(ShowTweenType::DownUpMove);
    if (GM::ins) GM::ins->ChangeGameState(GameState::Pause);
    // A view animation still running would undo the fresh layout when it ends.
    Restart(showHideTypePanelTweens);
    Restart(showHideEquipListPanelTweens);
    Restart(showHideCreatPanelTweens);
    // 450 is the place right of the middle from which the recipe list slides in. The detail needs
    // no such reset, because ShowHideCreatPanel places it each time it shows it.
    if (equipListGroup) {
        equipListGroup->gameObject().SetActive(false);
        RectOf(*equipListGroup).SetAnchoredPosition({450, 0});
    }
    if (equipCreatGroup) equipCreatGroup->gameObject().SetActive(false);
    if (engine::ui::CanvasGroup* group = typeGroup.Get()) {
        group->gameObject().SetActive(true);
        RectTransform& rt = RectOf(*group);
        // The start pose is set at once and the tweens lead away from it: x from 300 to -450, the
        // turn from -90 to 0 degrees, alpha from 0 to 1. The elastic ease overshoots, so only the
        // slide and the turn use it.
        rt.SetAnchoredPosition({300, 0});
        showHideTypePanelTweens.push_back(SlideXTo(rt, -450, animTime, Ease::OutElastic));
        rt.transform().SetLocalEulerAngles({0, 0, -90});
        showHideTypePanelTweens.push_back(TurnZ(rt, 0, animTime, Ease::OutElastic));
        group->SetAlpha(0);
        showHideTypePanelTweens.push_back(FadeTo(*group, 1, animTime, kViewEase));
    }
    panelState = 1;
    RefreshTypeCanCreatTag();
}

// Also called by GiveItem to walk back after a craft, so each call has to undo exactly one view.
// The check of crafting_ comes first and holds for all three views.
void BuildEquipPanel::Close() {
    if (crafting_) {
        engine::Log::Info("BuildEquipPanel: back refused, a craft waits for the screen to be covered");
        return;
    }
    if (panelState == 2) {
        // The recipe list leaves to the right, the way it came, while the type list returns from
        // the left.
        ShowHideEquipListPanel(false, false);
        ShowHideTypePanel(true);
        panelState = 1;
        return;
    }
    if (panelState == 3) {
        ShowHideCreatPanel(false);
        ShowHideEquipListPanel(true, true);
        // Fills the rows anew, so an item crafted in the detail is gone from the list, and sets
        // panelState back to 2.
        ShowEquipList(currentSelectType);
        return;
    }
    UIPanelBase::Close();
    CloseTween(ShowTweenType::UpDownMove, true);
    // Prefers the manager that holds this panel and falls back to the global one. With neither,
    // the panel still closes and only the marker refresh is skipped.
    UIManager* manager = uiManager ? uiManager.Get() : (GM::ins ? GM::ins->uiManager.Get() : nullptr);
    if (!manager) return;
    if (auto* savePanel = manager->GetUIPanel<SaveBuildPanel>(SaveBuildPanel::kPanelName);
        savePanel && savePanel->IsOpen())
        savePanel->RefreshCreatTag();
}

std::vector<std::shared_ptr<const BagItemConfig>> BuildEquipPanel::GetCandidates(const std::string& tag) {
    std::vector<std::shared_ptr<const BagItemConfig>> candidates;
    BagSystem* items = Items();
    if (!items) return candidates;
    // Without a bag, nothing counts as held, so every item of the tag with a recipe is listed.
    const BagBase* bag = items->GetContainer(kBag);
    for (const auto& item : items->GetAllConfigByTag(tag))
        if (item->buildItem && (!bag || bag->GetCount(item->id) == 0)) candidates.push_back(item);
    return candidates;
}

// Stops at the first craftable item. A tag without candidates gives false, which turns its red
// point off.
bool BuildEquipPanel::IsHaveCanCreatTag(const std::string& tag) {
    const auto candidates = GetCandidates(tag);
    return std::any_of(candidates.begin(), candidates.end(),
                       [](const auto& item) { return item->canCreat(); });
}

void BuildEquipPanel::RefreshTypeCanCreatTag() {
    SetActive(wuqiRedPoint, IsHaveCanCreatTag("武器"));
    SetActive(fangjuRedPoint, IsHaveCanCreatTag("防具"));
    SetActive(shipinRedPoint, IsHaveCanCreatTag("饰品"));
}

void BuildEquipPanel::ShowEquipList(const std::string& type) {
    currentSelectType = type;
    ShowHideTypePanel(false);
    ShowHideEquipListPanel(true, true);
    panelState = 2;
    const auto candidates = GetCandidates(type);
    SetActive(noCanCreatEquipGo, candidates.empty());
    // Rows are reused between lists. If five were shown before and two are needed now, the other
    // three have to stay hidden.
    for (const auto& row : equipList)
        if (row) row->gameObject().SetActive(false);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        CommonUIItem* row = GetOrCreatRow(equipList, static_cast<int>(i));
        if (!row) return;
        const std::shared_ptr<const BagItemConfig>& item = candidates[i];
        // Rows are named after their items, so a script can pick one.
        row->gameObject().SetName(item->id);
        row->gameObject().SetActive(true);
        if (!row->itemIcons.empty() && row->itemIcons[0]) row->itemIcons[0]->SetConfig(item);
        if (!row->tmps.empty() && row->tmps[0]) row->tmps[0]->text = item->GetDescWithValue();
        if (!row->gameObjects.empty()) SetActive(row->gameObjects[0], item->canCreat());
        // A reused row still carries the listener of its former item; without the clear, one click
        // would open both details.
        row->OnClickEvent.Clear();
        // The listener shares ownership of the item, so it stays valid after the candidate list is
        // gone.
        row->OnClickEvent.Add(*this, [this, item](CommonUIItem&) { ShowCreatPanel(item); });
    }
}

// Fills the detail from the bag as it is at this moment; the counts and the button do not follow
// later changes of the bag. The recipe list moves off to the left while the detail enters from the
// right.
void BuildEquipPanel::ShowCreatPanel(std::shared_ptr<const BagItemConfig> bagItemConfig) {
    if (!bagItemConfig) return;
    engine::Log::Info("点击" + bagItemConfig->id);
    panelState = 3;
    currentSelectEquip = bagItemConfig;
    ShowHideCreatPanel(true);
    ShowHideEquipListPanel(false, true);
    if (creatTitleIcon) creatTitleIcon->SetConfig(currentSelectEquip);
    if (creatTitleDesc) creatTitleDesc->text = currentSelectEquip->GetDescWithValue();
    for (const auto& row : creatPartsUI)
        if (row) row->gameObject().SetActive(false);

    // Each sprite load remembers the number of its view. If view 4 starts a load and view 5 is
    // open when it ends, 4 != 5 and the sprite is dropped; the row may by then show another
    // material.
    const std::uint64_t generation = ++detailGeneration_;
    BagSystem* items = Items();
    const BagBase* bag = Bag();
    // Stays true unless some material is short, so an empty recipe leaves the button enabled.
    bool complete = true;
    int index = 0;
    if (currentSelectEquip->buildItem) {
        for (const auto& [materialId, need] : *currentSelectEquip->buildItem) {
            CommonUIItem* row = GetOrCreatRow(creatPartsUI, index++);
            if (!row) break;
            row->gameObject().SetActive(true);
            const auto material = items ? items->GetItemConfigById(materialId) : nullptr;
            if (material && !row->itemIcons.empty() && row->itemIcons[0])
                row->itemIcons[0]->SetConfig(material);
            if (row->image.size() > 0 && row->image[0]) {
                engine::ui::Image& dropFrom = *row->image[0];
                // Hidden until its sprite arrives, so a reused row does not show the place of its
                // former material meanwhile.
                dropFrom.SetEnabled(false);
                if (material && !material->dropFromIcon.empty()) {
                    // The load can end after the row is destroyed, so the image is held by a
                    // handle and looked up again in the callback.
                    const engine::Handle<engine::ui::Image> kept(&dropFrom);
                    AssetsManager::LoadAssets<engine::Sprite>(
                        *this, material->dropFromIcon,
                        [this, kept, generation](std::shared_ptr<engine::Sprite> sprite) {
                            engine::ui::Image* image = kept.Get();
                            // A detail shown since then has rows of its own.
                            if (!sprite || !image || generation != detailGeneration_) return;
                            image->sprite = std::move(sprite);
                            image->SetEnabled(true);
                        },
                        false);
                }
            }
            // The condition groups as (material && dropTime), so a material without a config gets
            // the night icon too.
            if (row->image.size() > 1 && row->image[1])
                row->image[1]->sprite = material && material->dropTime ? dayIcon : nightIcon;
            // Without a bag, 0 is held. Holding 2 of 5 prints a red 2 followed by "/5" and
            // disables the button; holding 7 of 5 prints a plain "7/5", as the count is not
            // capped.
            const std::int32_t held = bag ? bag->GetCount(materialId) : 0;
            if (held < need) complete = false;
            const std::string counts = std::to_string(held);
            if (!row->tmps.empty() && row->tmps[0])
                row->tmps[0]->text = (held < need ? "<color=#ff0000>" + counts + "</color>" : counts) + "/" +
                                     std::to_string(need);
        }
    }
    if (creatButton) creatButton->interactable = complete;
}

void BuildEquipPanel::OnClickCreat() {
    if (crafting_) {
        engine::Log::Info("BuildEquipPanel: crafting refused, a craft waits for the screen to be covered");
        return;
    }
    // Tested again here, because the button only reflects the bag at the time the detail was
    // shown.
    if (!currentSelectEquip || !currentSelectEquip->canCreat()) return;
    BagBase* bag = Bag();
    if (!bag) return;  // canCreat holds only with a bag
    // Needs a recipe to walk through, which the canCreat test above has to guarantee.
    for (const auto& [materialId, need] : *currentSelectEquip->buildItem)
        bag->RemoveItemByType(materialId, need);
    GiveItem();
}

void BuildEquipPanel::GiveItem() {
    if (!currentSelectEquip) return;
    // Set before CoverScreen, which may run the callback at once. Set afterwards, it would
    // overwrite the callback's reset and block every later craft and step back.
    crafting_ = true;
    // Copied, since the selection may change or the panel may be gone when the callback runs.
    const std::string id = currentSelectEquip->id;
    const engine::Handle<BuildEquipPanel> self(this);
    CoverScreen([self, id] {
        if (BagBase* bag = Bag())
            bag->AddItem(id, 1);
        else
            engine::Log::Error("BuildEquipPanel: no bag to put the crafted " + id + " into");
        if (BuildEquipPanel* panel = self.Get()) {
            // Has to be cleared before the loop below, since Close refuses while it is set. From
            // the detail the loop takes panelState from 3 to 2 to 1 and stops there, so it does
            // not close the panel itself.
            panel->crafting_ = false;
            panel->creatItemAudio.Play();
            // Back to the type list: the recipe list first leaves the crafted item out, then the
            // type list's red points are refreshed.
            for (int step = 0; step < 2 && panel->panelState > 1; ++step) panel->Close();
        }
        // Outside the panel check, so the screen is uncovered even when the panel is gone.
        UncoverScreenLater(kUncoverDelay, {});
    });
}

// Moves between the resting place at -450 and -900 further left. Unlike the other two views, the
// group stays active when hidden and is only faded out.
void BuildEquipPanel::ShowHideTypePanel(bool show) {
    Restart(showHideTypePanelTweens);
    if (engine::ui::CanvasGroup* group = typeGroup.Get()) {
        showHideTypePanelTweens.push_back(
            SlideXTo(RectOf(*group), show ? -450.f : -900.f, animTime, kViewEase));
        // The fade ends 0.1 seconds before the slide, 0.3 against 0.4 by default; the clamp keeps
        // it from going negative when animTime is below 0.1.
        showHideTypePanelTweens.push_back(
            FadeTo(*group, show ? 1 : 0, std::max(0.f, animTime - 0.1f), kViewEase));
    }
    if (show) RefreshTypeCanCreatTag();
}

void BuildEquipPanel::ShowHideEquipListPanel(bool show, bool isNextHide) {
    // A hide still running would otherwise switch the group off at its end, although it has just
    // been shown again.
    Restart(showHideEquipListPanelTweens);
    engine::ui::CanvasGroup* group = equipListGroup.Get();
    if (!group) return;
    // Active during a hide as well, so that the fade can be seen; the completion callback then
    // sets the final state.
    group->gameObject().SetActive(true);
    // Shown, the list rests at -450. Hidden, it goes to -900 when the detail follows, or back to
    // 450 when the type list returns. isNextHide has no effect on a show.
    const float x = show ? -450.f : (isNextHide ? -900.f : 450.f);
    showHideEquipListPanelTweens.push_back(SlideXTo(RectOf(*group), x, animTime, kViewEase));
    engine::TweenPtr fade = FadeTo(*group, show ? 1 : 0, std::max(0.f, animTime - 0.1f), kViewEase);
    const engine::Handle<engine::ui::CanvasGroup> kept(group);
    fade->OnComplete([kept, show] {
        if (engine::ui::CanvasGroup* g = kept.Get()) g->gameObject().SetActive(show);
    });
    showHideEquipListPanelTweens.push_back(fade);
}

void BuildEquipPanel::ShowHideCreatPanel(bool show) {
    Restart(showHideCreatPanelTweens);
    engine::ui::CanvasGroup* group = equipCreatGroup.Get();
    if (!group) return;
    group->gameObject().SetActive(true);
    RectTransform& rt = RectOf(*group);
    // Each show starts from the right edge position, even if an earlier hide was cut short on its
    // way there.
    if (show) rt.SetAnchoredPosition({600, 0});
    showHideCreatPanelTweens.push_back(SlideXTo(rt, show ? -600.f : 600.f, animTime, kViewEase));
    engine::TweenPtr fade = FadeTo(*group, show ? 1 : 0, std::max(0.f, animTime - 0.1f), kViewEase);
    const engine::Handle<engine::ui::CanvasGroup> kept(group);
    fade->OnComplete([kept, show] {
        if (engine::ui::CanvasGroup* g = kept.Get()) g->gameObject().SetActive(show);
    });
    showHideCreatPanelTweens.push_back(fade);
}

}  // namespace game
