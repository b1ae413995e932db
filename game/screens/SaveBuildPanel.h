#pragma once
// SaveBuildPanel: the panel "SaveBuildPanel" that a save point opens with itself as its first argument
// (a Handle<SaveBuild> or a SaveBuild*). It pauses the game and offers sleeping (full health, every
// enemy but the bosses back), teleporting to any activated save point, and crafting (the panel
// "BuildEquipPanel" over this one). Sleep and teleport do their work while GM::fadeInPanel covers the
// screen (at once without one); that work and the uncovering belong to the game manager, so they
// finish even when the panel is gone by then.
//
// Close goes back from the teleport list to the menu, and from the menu closes the panel (destroyed)
// and sets Gaming. A teleport closes the panel at once when the screen is covered; the game stays
// paused until the uncover ends. While a sleep or a teleport waits for the cover, the panel refuses
// another one and Close. All animations run on real time.

#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioObject.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/UIPanelBase.h"
#include "game/world/SaveBuild.h"
#include "game/world/SaveBuildPanelOpener.h"

namespace game {

class SaveBuildPanel : public UIPanelBase {
public:
    static inline const std::string kPanelName = "SaveBuildPanel";
    static constexpr float kUncoverDelay = 0.8f;  // seconds of real time the screen stays covered

    SaveBuildPanel() = default;
    // A copy takes the editor data; it is at no save point.

    engine::Handle<engine::ui::RectTransform> buttonParent;           // (editor) the menu's buttons
    engine::Handle<engine::ui::CanvasGroup> buttonParentCanvasGroup;  // (editor) the menu's fade
    engine::RunTime<engine::Handle<SaveBuild>> saveBuild;             // where the panel was opened
    engine::Handle<engine::ui::Text> buildName;                       // (editor) the title
    engine::Handle<engine::SceneObject>
        canCreatWeaponTag;      // (editor) on the craft button: something can be made
    AudioObject sleepAudio;     // (editor)
    AudioObject teleportAudio;  // (editor) on arriving
    engine::Handle<engine::ui::RectTransform> transpotParent;  // (editor) the teleport list
    std::vector<engine::Handle<CommonUIItem>> transportItems;  // (editor) its rows; the first is the template
    engine::RunTime<bool> isShowingTrnasport;                  // the teleport list is open
    // Teleports in a row to the save point where the panel was opened; for the process, never saved.
    static int localteltportCount;

    // Without a save point as its first argument it logs an error and closes at once.
    void Show(bool isFirstOpen, const PanelArgs& args) override;
    // Refused while a sleep or a teleport waits for the screen to be covered.
    void Close() override;
    // Refused while a sleep or a teleport waits for the screen to be covered.
    void Sleep();
    void ShowTransport();
    void CloseTransport();
    // Refused while a sleep or a teleport waits for the screen to be covered.
    void OnClickTransport(SaveBuild& build);
    void OpenEquipBuildPanel();
    // The craft marker shows when something tagged "装备" can be crafted now.
    void RefreshCreatTag();

    // A sleep or a teleport waits for the screen to be covered.
    bool IsFading() const { return fading_; }

private:
    void ShowButtons();
    void HideButtons();
    // The remarks on arriving where the panel was opened, by localteltportCount.
    static void Arrive(const std::string& target, const std::string& openedAt);

    engine::RunTime<bool> fading_;
    engine::RunTime<std::vector<engine::TweenPtr>> buttonTweens_, transportTweens_;
};

// Opens "SaveBuildPanel" for a save point through GM::uiManager; what GM::saveBuildPanel holds.
class SaveBuildPanelOpening : public SaveBuildPanelOpener {
public:
    void Show(SaveBuild& build) override;
};

}  // namespace game
