#pragma once
// Every panel the game has, in one list. A panel `Name` keeps its class in Name.h/.cpp and its template
// in NameTemplate.cpp here in game/screens: the function `NameTemplate` builds the panel on a template's
// root object, and RegisterPanelTemplates registers it at the panel's address. Widget objects are named
// after the fields that hold them; buttons after what they do (sleepButton, transportButton, wuqiButton,
// creatButton, ...), teleport rows after their save points and recipe rows after their items, so a script
// reaches them by path:
//   BagPanel/rightTrans/useButton, BagPanel/leftTrans/itemGrid/itemIcons0 (list entries add their index)
//   SaveBuildPanel/contentForTween/buttonParent/sleepButton
//   SaveBuildPanel/contentForTween/transpotParent/<save point>
//   BuildEquipPanel/contentForTween/typeGroup/wuqiButton
//   BuildEquipPanel/contentForTween/equipListGroup/list/<item id>
//   BuildEquipPanel/contentForTween/equipCreatGroup/creatButton
//   CommonConfirmPanel/contentForTween/buttons/rightButton
// Screen pieces that a level places straight into its scene rather than open as panels (the on-screen
// controls, the fade, the logo, the login screen, the dialogue overlay) follow the same files, with a
// builder `BuildName` declared in Name.h.

#include "engine/scene/Scene.h"

namespace game {

class GM;

// "TextTipPanel": a dark strip low on the screen with the message; it lets presses through.
void TextTipPanelTemplate(engine::SceneObject& root);
// "EditorLoginPanel": a dimmed screen with a box holding the user-id field and the login button.
void EditorLoginPanelTemplate(engine::SceneObject& root);
// "PausePanel": the pause menu, its settings and the command line.
void PausePanelTemplate(engine::SceneObject& root);
// "SaveBuildPanel": the save point's menu (sleep, teleport, craft) with its teleport list.
void SaveBuildPanelTemplate(engine::SceneObject& root);
// "BuildEquipPanel": the crafting page the save point's menu opens.
void BuildEquipPanelTemplate(engine::SceneObject& root);
// "BagPanel": the bag, laid out for the 1920 x 1080 canvas.
void BagPanelTemplate(engine::SceneObject& root);
// "EqiupPanel" (EquipPanel::kPanelName): the worn equipment and the list for one slot.
void EquipPanelTemplate(engine::SceneObject& root);
// "CommonConfirmPanel": a dimmed screen with a box holding the message ("text") and the row
// "buttons" of the six buttons, each with a "text" label.
void CommonConfirmPanelTemplate(engine::SceneObject& root);
// "EndStory": a black screen with the ending animation, the credits "zhizuoren" (a button "homepage"
// that opens the game's page) and the ending dialogue's owner.
void EndStoryTemplate(engine::SceneObject& root);
// "MainUI": the health bar "hpBarParent" / "hpBar" at the top left, the stretched hit flash
// "damageScreenAnim", the "dayNightButton", and one button per panel it opens, named after the panel:
// "PausePanel", "BagPanel", "EquipPanel".
void MainUITemplate(engine::SceneObject& root);

// Registers every template above at its panel's address, in this order.
void RegisterPanelTemplates();

// What a level adds to its panels: the save points open theirs (GM::saveBuildPanel), the closing
// dialogue opens "EndStory", and the login screen is placed in `scene` to start before `gm`.
void ConnectPanels(engine::Scene& scene, GM& gm);

// The main screen's pieces: the input panel under the main canvas (below every panel) and the fade over
// the whole screen (above everything); sets GM::inputPanel and GM::fadeInPanel. Needs GM::mainCanvas.
void BuildMainScreen(GM& gm);

}  // namespace game
