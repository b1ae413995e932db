#pragma once
// BagPanel: the panel "BagPanel" that shows the player's bag (the "Bag" container of GM::bagSystem):
// a row of item-type tabs and a grid of item cells on the left, the selected item's description on
// the right, with a use button that opens the equipment panel ("EqiupPanel") for equipment.
//
// Opened with no arguments it lists the bag by type (Bag mode: the one tab of consumables). Opened
// with [BagType::Sell, item type, tag, header text, sell cut] it lists the sellable items of that type
// (−1: any) and tag ("all": any) under the header; nothing in the game opens it so, and the sell cut
// has no effect. While open the game is paused, every change of the bag redraws the grid and selects
// its first cell (whose selection shows its description); a cell becomes selected by pointer or by
// keyboard and gamepad navigation. Bag cells whose item the table does not know are left out (the
// table's lookup logs each). An empty list selects nothing. Its animations run on real time; it is
// destroyed when it closes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/BagBase.h"
#include "game/items/BagItemConfig.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/ItemIcon.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class BagPanel : public UIPanelBase {
public:
    enum class BagType { Bag = 0, Sell = 1 };

    static constexpr const char* kPanelName = "BagPanel";
    static constexpr const char* kEquipPanelName = "EqiupPanel";
    // Seconds of real time, and how far the panes slide, in canvas units.
    static constexpr float kPaneInTime = 0.3f;
    static constexpr float kPaneOutTime = 0.2f;
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kTabTime = 0.2f;
    static constexpr float kPaneSlide = 200;

    BagPanel() = default;
    // A copy takes the editor data; a template never runs, so its own state is at its defaults.
    BagPanel(const BagPanel&) = default;

    std::vector<engine::Handle<ItemIcon>> itemIcons;        // (editor) the grid; the first is the template
    std::vector<engine::Handle<CommonUIItem>> typeItems;    // (editor) the tabs; the first is the template
    std::vector<std::shared_ptr<engine::Sprite>> typeIcon;  // (editor) the icon of the tab at each index
    engine::Handle<engine::ui::RectTransform> rightTrans;   // (editor) the description pane
    engine::Handle<engine::ui::RectTransform> leftTrans;    // (editor) the list pane
    float rightStartPos = 0, leftStartPos = 0;              // the panes' anchored x at the first show
    std::vector<engine::Handle<engine::SceneObject>> descUseButtons;  // (editor) never read
    std::map<ItemType, int> typeToUIIndexs;                           // tab index of each type (Bag mode)
    BagType mod = BagType::Bag;
    std::string fillerTag;                               // the tag filter of Sell mode
    std::string headerStr;                               // the header text of Sell mode
    engine::Handle<engine::SceneObject> bagHeader;       // (editor) the header of Bag mode
    engine::Handle<engine::SceneObject> textHeader;      // (editor) the text header of Sell mode
    engine::Handle<engine::ui::Text> headerText;         // (editor) shows headerStr
    engine::Handle<CommonUIItem> currentSelectTypeItem;  // the selected tab
    std::vector<CellData> bagCellDatas;                  // the cells listed now
    BagBase* bag = nullptr;                              // the "Bag" container, taken at each listing
    std::int32_t fillerType = static_cast<std::int32_t>(ItemType::all);  // the type filter; −1: any
    float sellCut = 0;                                                   // stored; never used
    engine::Handle<engine::ui::Text> selectName;                         // (editor) the pane's name
    engine::Handle<engine::ui::Image> selectIconImage;                   // (editor) the pane's icon
    engine::Handle<engine::ui::Text> selectDesc;                         // (editor) the pane's description
    engine::Handle<engine::ui::Text> itemTypeTip;                        // (editor) the pane's type
    std::shared_ptr<const BagItemConfig> currentSelectConfig;            // the item in the pane, or none

    void Show(bool isFirstOpen, const PanelArgs& args) override;
    void Close() override;
    // Selects a tab: it stands out, the others fade back, and the grid lists its type.
    void OnClickType(CommonUIItem& ui);
    // Moves the tab selection by `dir`, wrapping around at both ends.
    void ChangeTypeDir(int dir);
    void RefreshList();
    // Fills bagCellDatas from the bag, in its order, through the filters.
    void GetList();
    void ClearDescPanel();
    // Shows the cell's item in the description pane; its icon loads, and shows only while the item is
    // still the selected one.
    void OnClick(ItemIcon& icon);
    // Equipment selected: opens the equipment panel. Anything else does nothing.
    void OnClickUse();

private:
    void SetUpBagMode();
    bool SetUpSellMode(const PanelArgs& args);
    void SelectFirst();
    void DropHiddenSelection();
    void Track(engine::TweenPtr tween) { tweens_.push_back(std::move(tween)); }
    void KillOwnTweens();
    BagBase* TheBag() const;

    std::vector<engine::TweenPtr> tweens_;  // the panes' and the fade's
    bool closing_ = false;
};

}  // namespace game
