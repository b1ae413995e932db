/*
 * Connects the panels to the code that opens them and places the main screen's fixed pieces.
 * Panels are registered as template functions under a name, so nothing is built at registration.
 * The on-screen controls and the fade are built straight into the scene and handed to GM.
 */
#include "game/screens/PanelTemplates.h"

#include <memory>

#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "game/core/GM.h"
#include "game/screens/BagPanel.h"
#include "game/screens/BuildEquipPanel.h"
#include "game/screens/EndStory.h"
#include "game/screens/EquipPanel.h"
#include "game/screens/FadeInPanel.h"
#include "game/screens/InputPanel.h"
#include "game/screens/LoginPanel.h"
#include "game/screens/PausePanel.h"
#include "game/screens/SaveBuildPanel.h"
#include "game/ui/UIManager.h"

namespace game {

// Names come from a class's kPanelName where one is used, so registering and opening cannot drift
// apart; the plain strings must match their callers by hand.
void RegisterPanelTemplates() {
    UIManager::RegisterPanelTemplate("TextTipPanel", TextTipPanelTemplate);
    UIManager::RegisterPanelTemplate("EditorLoginPanel", EditorLoginPanelTemplate);
    UIManager::RegisterPanelTemplate(PausePanel::kPanelName, PausePanelTemplate);
    UIManager::RegisterPanelTemplate(SaveBuildPanel::kPanelName, SaveBuildPanelTemplate);
    UIManager::RegisterPanelTemplate(BuildEquipPanel::kPanelName, BuildEquipPanelTemplate);
    UIManager::RegisterPanelTemplate(BagPanel::kPanelName, BagPanelTemplate);
    UIManager::RegisterPanelTemplate(EquipPanel::kPanelName, EquipPanelTemplate);
    UIManager::RegisterPanelTemplate("CommonConfirmPanel", CommonConfirmPanelTemplate);
    UIManager::RegisterPanelTemplate("EndStory", EndStoryTemplate);
    UIManager::RegisterPanelTemplate("MainUI", MainUITemplate);
}

void ConnectPanels(engine::Scene& scene, GM& gm) {
    gm.saveBuildPanel = std::make_shared<SaveBuildPanelOpening>();
    ShowEndStoryAfterClosingDialogue(gm);
    BuildLoginPanel(scene, gm);
}

namespace {

// The screen's own canvas: the top-most canvas above `canvas`, or `canvas` itself.
engine::Transform& ScreenCanvas(engine::Transform& canvas) {
    // The walk goes on to the root and keeps the last canvas found, passing over parents without
    // one. With a canvas A holding a plain object holding `canvas`, the result is A.
    engine::Transform* top = &canvas;
    for (engine::Transform* up = canvas.Parent(); up; up = up->Parent())
        if (up->gameObject().GetComponent<engine::ui::Canvas>()) top = up;
    return *top;
}

}  // namespace

void BuildMainScreen(GM& gm) {
    engine::ui::Canvas* main = gm.mainCanvas.Get();
    if (!main) {
        // Returning here leaves GM::inputPanel and GM::fadeInPanel as they were, so their users
        // must cope with both being unset.
        engine::Log::Error("the main screen needs the main canvas: no on-screen controls or fade");
        return;
    }
    gm.inputPanel = &BuildInputPanel(main->transform());
    gm.fadeInPanel = &BuildFadeInPanel(ScreenCanvas(main->transform()));
}

}  // namespace game
