#pragma once
// The templates and scene pieces of the confirmation dialog, the ending screen, the start logo and
// the login screen, as a level's builder makes them. Widgets are named after the fields that hold
// them, so a script can reach "CommonConfirmPanel/contentForTween/buttons/rightButton".

#include "engine/scene/Scene.h"
#include "game/screens/IconPanel.h"
#include "game/screens/LoginPanel.h"

namespace game {

class GM;

// The address of the ending dialogue that EndStory starts.
inline constexpr const char* kEndStoryDialogue = "Dialogue/EndStory.json";
// Seconds of the ending animation (the clip "EndAnim").
inline constexpr float kEndAnimLength = 5;

// "CommonConfirmPanel": a dimmed screen with a box holding the message ("text") and the row
// "buttons" of the six buttons, each with a "text" label.
void BuildCommonConfirmPanel(engine::SceneObject& root);
// "EndStory": a black screen with the ending animation, the credits "zhizuoren" (a button "homepage"
// that opens the game's page) and the ending dialogue's owner.
void BuildEndStory(engine::SceneObject& root);
// Opens "EndStory" when the closing dialogue, GM::usefulAssets.endDialogue as it is when a dialogue
// ends, reaches its end. The binding belongs to `gm`.
void ShowEndStoryAfterClosingDialogue(GM& gm);

// Registers the two panel templates, binds the closing dialogue to the ending screen, and places the
// login screen in `scene`, to start before the game manager `gm`.
void RegisterStartAndEndScreens(engine::Scene& scene, GM& gm);

// A launch-scene logo under `canvas` (a canvas's object): an object "IconPanel" with its animator and
// canvas group, loading the main scene `mainScene` and closing itself with the launch scene;
// `camera` is the launch scene's camera, switched off at close.
IconPanel& BuildIconPanel(engine::Transform& canvas, int mainScene, engine::SceneObject* camera);

}  // namespace game
