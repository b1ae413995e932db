#pragma once
// The main screen of play: the head-up display's template and the scene's on-screen controls and
// full-screen fade. Widget objects are named after the fields that hold them.

#include "engine/scene/Scene.h"

namespace game {

class FadeInPanel;
class GM;
class InputPanel;

// The "MainUI" template on `root`: the health bar "hpBarParent" / "hpBar" at the top left, the
// stretched hit flash "damageScreenAnim", the "dayNightButton", and one button per panel it opens,
// named after the panel: "PausePanel", "BagPanel", "EquipPanel".
void BuildMainUI(engine::SceneObject& root);

// The stretched "InputPanel" under `canvas`: the stick ("Joystick" with its knob "joyTrans" and the
// graphic "JoyRenderer") at the lower left, and at the lower right the "attackButton", the
// "rushButton" with its cool-down "rushCd", and the hidden "interactiveButton". They feed the
// gamepad's left stick and its west, south and east buttons.
InputPanel& BuildInputPanel(engine::Transform& canvas);

// The stretched "FadeInPanel" under `canvas`, with its transition and the black "cover", uncovered.
FadeInPanel& BuildFadeInPanel(engine::Transform& canvas);

// Registers the "MainUI" template by its panel address, builds the input panel under the main canvas
// (below every panel) and the fade over the whole screen (above everything), and sets
// GM::inputPanel and GM::fadeInPanel. Needs GM::mainCanvas.
void BuildMainScreen(GM& gm);

}  // namespace game
