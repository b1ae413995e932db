/*
 * Builds the launch-scene logo in code: a white stretched image with a one-state animator, and an
 * `IconPanel` set up to load the main scene and close itself.
 */
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/screens/IconPanel.h"
#include "game/ui/WidgetLayout.h"

namespace game {

using engine::SceneObject;
using widgets::Stretched;

IconPanel& BuildIconPanel(engine::Transform& canvas, int mainScene, SceneObject* camera) {
    SceneObject& logo = canvas.gameObject().scene().CreateObject("IconPanel", &canvas);
    Stretched(logo);
    logo.AddComponent<engine::ui::Image>().color = {1, 1, 1, 1};
    auto& icon = logo.AddComponent<IconPanel>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "IconPanel";
    // The clip is as long as the routine's second wait, so after the 0.2 s hold it plays through
    // its 3 s once before the logo goes on to close.
    controller->animationClips = {{"IconShow", IconPanel::kAnimTime}};
    engine::AnimatorControllerLayer base{"Base Layer"};
    base.states.push_back({"IconShow", "IconShow"});
    base.defaultState = "IconShow";
    controller->layers = {base};
    auto& anim = logo.AddComponent<engine::Animator>();
    anim.runtimeAnimatorController = controller;
    icon.anim = &anim;
    icon.cg = &logo.AddComponent<engine::ui::CanvasGroup>();
    // Start reads this flag to decide whether the logo shows itself, so it has to be set before
    // the logo's first frame.
    icon.isOtherScene = true;
    icon.mainScene = mainScene;
    icon.autoClose = true;
    icon.cameraGo = camera;
    return icon;
}

}  // namespace game
