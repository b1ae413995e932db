#pragma once
// The templates of the save point's panels, "SaveBuildPanel" and "BuildEquipPanel", as the scene data
// makes them. Every widget object is named after the field that holds it; the buttons are named after
// what they do (sleepButton, transportButton, buildEquipButton, closeButton; wuqiButton, fangjuButton,
// shipinButton, backButton, creatButton), teleport rows after their save points and recipe rows after
// their items, so a script can press them:
//   SaveBuildPanel/contentForTween/buttonParent/sleepButton
//   SaveBuildPanel/contentForTween/transpotParent/<save point>
//   BuildEquipPanel/contentForTween/typeGroup/wuqiButton
//   BuildEquipPanel/contentForTween/equipListGroup/list/<item id>
//   BuildEquipPanel/contentForTween/equipCreatGroup/creatButton

namespace engine {
class SceneObject;
}

namespace game {

class GM;

void BuildSaveBuildPanel(engine::SceneObject& root);
void BuildBuildEquipPanel(engine::SceneObject& root);
// Registers both templates at their panel addresses and lets the save points open theirs
// (GM::saveBuildPanel).
void RegisterSavePointPanels(GM& gm);

}  // namespace game
