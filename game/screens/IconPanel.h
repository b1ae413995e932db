#pragma once
// IconPanel: the start logo, a scene component of the launch scene (build index 0). A launch-scene
// logo (isOtherScene) shows itself before its first frame: it starts loading the main scene beside
// the launch scene with its activation held, holds the logo animation for 0.2 s and plays it for
// 3 s (real time both), then lets the main scene activate once the load is ready (progress 0.9), and
// with autoClose closes: the logo and its camera go off and the launch scene is unloaded. So the main
// scene activates no earlier than 3.2 s of real time after the logo starts, however fast it loads.
// A logo that is not in a launch scene does nothing on its own; Show runs it, and it then closes
// after its waits.

#include "engine/anim/Animator.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/MultiBool.h"

namespace game {

class IconPanel : public engine::Component {
public:
    static constexpr int kLaunchScene = 0;
    // Seconds of real time: the held first frame, then the animation.
    static constexpr float kHoldTime = 0.2f;
    static constexpr float kAnimTime = 3.0f;

    IconPanel() = default;
    // The copy takes the editor data; it has no load under way.

    VoidNullFunction closeCallBack;              // raised after the logo's waits; nothing in the game sets it
    static bool alreadyShow;                     // set when a logo shows; nothing reads it
    engine::Handle<engine::Animator> anim;       // (editor) the logo animation
    engine::Handle<engine::ui::CanvasGroup> cg;  // (editor) no code reads it
    bool isOtherScene = false;                   // (editor) stands in the launch scene, loads the main one
    int mainScene = 1;                           // (editor) the main scene's build index
    bool autoClose = false;                      // (editor) closes once the main scene may activate
    engine::Handle<engine::SceneObject> cameraGo;  // (editor, optional) the launch scene's camera

    void Show();
    // Switches the camera off and the logo's object off, and for a launch-scene logo asks for the
    // launch scene's unload.
    void Close();

protected:
    void Start() override;

private:
    static engine::Routine ShowRoutine(IconPanel* self);

    engine::RunTime<engine::AsyncOperationPtr> load_;  // the main scene's load
};

// A launch-scene logo under `canvas` (a canvas's object): an object "IconPanel" with its animator and
// canvas group, loading the main scene `mainScene` and closing itself with the launch scene;
// `camera` is the launch scene's camera, switched off at close.
IconPanel& BuildIconPanel(engine::Transform& canvas, int mainScene, engine::SceneObject* camera);

}  // namespace game
