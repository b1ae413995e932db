#pragma once
// BuildEquipPanel: the panel "BuildEquipPanel" where the player crafts equipment from materials, opened
// over the save-point panel. Three views slide in and out: the type list (weapon, armour, accessory,
// each with a red point when something of it can be crafted now), the recipe list of one type (every
// item of the tag that the bag holds none of and that has a recipe), and the recipe detail with the
// craft button. Crafting takes the materials from the "Bag" container at once; the item goes into the
// bag once GM::fadeInPanel covers the screen (at once without one), and the panel steps back to the
// type list. A second craft, or stepping back, while a craft waits for the cover is refused; the item
// is given even if the panel is gone by then.
//
// Close steps back one view; from the type list it closes the panel (destroyed) and refreshes the
// save-point panel's craft marker. It never changes the game state, which belongs to the save-point
// panel underneath. All animations run on real time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/AudioObject.h"
#include "game/items/BagItemConfig.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/ItemIcon.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class BuildEquipPanel : public UIPanelBase {
public:
    static inline const std::string kPanelName = "BuildEquipPanel";
    static constexpr float kUncoverDelay = 0.8f;  // seconds of real time the screen stays covered

    BuildEquipPanel() = default;
    // A copy takes the editor data; it shows no view yet.

    engine::Handle<engine::ui::CanvasGroup> typeGroup;        // (editor) the type list
    engine::Handle<engine::ui::CanvasGroup> equipListGroup;   // (editor) the recipe list
    engine::Handle<engine::ui::CanvasGroup> equipCreatGroup;  // (editor) the recipe detail
    float animTime = 0.4f;                                    // seconds of the view animations
    engine::RunTime<int> panelState;                          // 1 type list, 2 recipe list, 3 recipe detail
    engine::RunTime<std::vector<engine::TweenPtr>> showHideTypePanelTweens;
    engine::Handle<engine::SceneObject> wuqiRedPoint;       // (editor) "武器"
    engine::Handle<engine::SceneObject> fangjuRedPoint;     // (editor) "防具"
    engine::Handle<engine::SceneObject> shipinRedPoint;     // (editor) "饰品"
    engine::RunTime<std::string> currentSelectType;         // the tag of the recipe list
    std::vector<engine::Handle<CommonUIItem>> equipList;    // (editor) recipe rows; the first is the template
    engine::Handle<engine::SceneObject> noCanCreatEquipGo;  // (editor) shown when the recipe list is empty
    engine::RunTime<std::vector<engine::TweenPtr>> showHideEquipListPanelTweens;
    engine::Handle<ItemIcon> creatTitleIcon;          // (editor) the item of the detail
    engine::Handle<engine::ui::Text> creatTitleDesc;  // (editor) its value lines and description
    std::vector<engine::Handle<CommonUIItem>>
        creatPartsUI;                      // (editor) material rows; the first is the template
    engine::Handle<ButtonEx> creatButton;  // (editor) interactable when every material is there in full
    std::shared_ptr<engine::Sprite> dayIcon, nightIcon;  // (editor) a material found by day / by night
    engine::RunTime<std::shared_ptr<const BagItemConfig>> currentSelectEquip;  // the item of the detail
    AudioObject creatItemAudio;                                                // (editor)
    engine::RunTime<std::vector<engine::TweenPtr>> showHideCreatPanelTweens;

    // `args` is not read.
    void Show(bool isFirstOpen, const PanelArgs& args) override;
    void Close() override;

    // Whether some item of `tag` that the bag holds none of can be crafted now.
    static bool IsHaveCanCreatTag(const std::string& tag);
    // The items of `tag` that the bag holds none of and that have a recipe (an empty one too), in
    // table order.
    static std::vector<std::shared_ptr<const BagItemConfig>> GetCandidates(const std::string& tag);

    void RefreshTypeCanCreatTag();
    void ShowEquipList(const std::string& type);
    void ShowCreatPanel(std::shared_ptr<const BagItemConfig> bagItemConfig);
    // Nothing happens unless the item can be crafted now and no craft waits for its cover.
    void OnClickCreat();
    // The covered half of crafting: the item into the bag, the sound, back to the type list.
    void GiveItem();
    void ShowHideTypePanel(bool show);
    void ShowHideEquipListPanel(bool show, bool isNextHide);
    void ShowHideCreatPanel(bool show);

    // A craft has taken its materials and waits for the screen to be covered.
    bool IsCrafting() const { return crafting_; }

private:
    engine::RunTime<bool> crafting_;
    engine::RunTime<std::uint64_t>
        detailGeneration_;  // counts detail views, so a late drop-place sprite is not shown
};

}  // namespace game
