#pragma once
// EquipPanel: the equipment panel, opened by the name "EqiupPanel". It shows the player's slots, one
// item cell each with the item worn there (or the text of "未装备" and no image); choosing a slot
// slides the slots away and slides in a list of the bag's items that fit it (by tag: "武器", "防具",
// "饰品"), and choosing a row puts that item on through the player actor. The list closes once the
// tool is worn; the item stays in the bag. The slots redraw after every change of the player's
// equipment while the panel is open.
//
// Close steps back: with the list open it closes only the list; from the slots it closes the panel,
// which is destroyed, and the game goes on. The game is paused while it is open. Its animations run
// on real time. The slot group's x is measured from the panel's centre: 0 is centred, −1000 is a
// thousand canvas units to the left. Slots and rows answer a submit from the keyboard or gamepad as
// they answer a pointer click; entering or leaving the list moves the selection with it (to the first
// row, back to the slot), and the slots out of view take no presses, so the selection never rests on
// a control out of view.

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/items/EquipCellType.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/ItemIcon.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class EquipPanel : public UIPanelBase {
public:
    static constexpr const char* kPanelName = "EqiupPanel";
    static constexpr const char* kEmptySlotKey = "未装备";
    static constexpr const char* kMoveLeft = "MoveLeft";  // the animator's bool: the list is shown
    // Seconds of real time and distances in canvas units.
    static constexpr float kGroupFadeInTime = 0.4f;
    static constexpr float kGroupRiseTime = 0.6f;
    static constexpr float kGroupRiseFrom = -400;
    static constexpr float kButtonsTime = 0.3f;
    static constexpr float kButtonsHiddenX = -1000;
    static constexpr float kListInTime = 0.4f;
    static constexpr float kListOutTime = 0.3f;
    static constexpr float kListOutX = 400;
    static constexpr float kListInX = -462;

    EquipPanel() = default;
    // A copy takes the editor data; a template never runs, so its own state is at its defaults.
    EquipPanel(const EquipPanel&) = default;

    // The tag of the bag items that fit a slot; none for a value that is no slot.
    static std::optional<std::string> TagOf(EquipCellType cellType);

    engine::Handle<engine::ui::RectTransform> buttonParent;    // (editor) the slot group
    engine::Handle<engine::ui::CanvasGroup> buttonCg;          // (editor) the slot group's fade
    engine::Handle<engine::Animator> eqiupAnim;                // (editor) has the bool "MoveLeft"
    std::vector<engine::Handle<ItemIcon>> currentEquipIcons;   // (editor) one per slot, with its button
    std::vector<EquipCellType> equipCellTypes;                 // (editor) the slot of each icon
    std::vector<engine::Handle<CommonUIItem>> equipUiItems;    // (editor) the list's rows; first: template
    engine::Handle<engine::ui::RectTransform> equipListTrans;  // (editor) the list
    engine::Handle<engine::ui::CanvasGroup> equipListCanvas;   // (editor) the list's fade
    bool equipListIsShowing = false;                           // the list is open

    void Show(bool isFirstOpen, const PanelArgs& args) override;
    void Close() override;
    void RefreshCurrentEquip();
    // Opens the list of the bag's items that fit `cellType`.
    void OnClickEquip(EquipCellType cellType);
    void CloseEquipList();
    void ShowButtons();
    void HideButtons();

private:
    void WireSlots();
    void StartButtons(std::vector<engine::TweenPtr> tweens);
    void StartList(std::vector<engine::TweenPtr> tweens);
    void Select(engine::ui::Selectable* control);
    float CentreX() const;
    float CanvasUnit() const;

    std::vector<engine::TweenPtr> buttonTweens_, listTweens_;
    float buttonHomeY_ = 0;  // the slot group's local y at the first show
    bool slotsWired_ = false;
    std::optional<EquipCellType> listSlot_;  // the slot whose list is open or was open last
};

}  // namespace game
