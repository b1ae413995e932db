#include "game/startup/Interface.h"

#include <string_view>
#include <utility>

#include "engine/input/InputAction.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/input/ActionWrapper.h"
#include "game/input/InputSystemControls.h"
#include "game/ui/UIActionInputModule.h"
#include "game/ui/WidgetLayout.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::ui::RectTransform;
using widgets::Stretched;

}  // namespace

// Escape and the gamepad's east button go back (the scene enables Cancel). The tab actions (the
// triggers) and the pause action (the gamepad's start button) are declared for the manager, but nothing
// acts on them: the manager enables Pause and binds no behaviour to it, so the start button does
// nothing, and the pause menu opens from the main screen's button.
std::shared_ptr<engine::InputActionAsset> LoadManagerActions() {
    static constexpr std::string_view kActions[] = {"Cancel", "TabLeft", "TabRight", "Pause"};
    return input::LoadActionAsset(kManagerActionsAsset, {"UIManager", "UIManager", kActions});
}

Interface BuildInterface(engine::Scene& scene, GM& gm, const InterfaceOptions& options) {
    Interface made;
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    made.screen = &canvasObject.AddComponent<engine::ui::Canvas>();
    auto& fixer = canvasObject.AddComponent<CanvasFixer>();
    made.fixer = &fixer;
    SceneObject& rootObject = scene.CreateObject("CanvasRoot", &canvasObject.transform());
    RectTransform& root = Stretched(rootObject);
    fixer.canvasRoot = &root;
    // Panels are made under the root, so they are letterboxed with it; the root's own canvas is
    // part of the screen's.
    gm.mainCanvas = &rootObject.AddComponent<engine::ui::Canvas>();
    for (const auto& [name, edge] : {std::pair{"TopMask", RectTransform::Edge::Top},
                                     std::pair{"BottomMask", RectTransform::Edge::Bottom}}) {
        SceneObject& maskObject = scene.CreateObject(name, &canvasObject.transform());
        RectTransform& band = RectTransform::Of(maskObject);
        band.SetAnchors({0, 0}, {1, 1});
        band.SetSizeDelta({});
        band.SetInsetAndSizeFromParentEdge(edge, 0, 0);  // the screen fitter sizes each to its band
        auto& mask = maskObject.AddComponent<engine::ui::Image>();
        mask.color = {0, 0, 0, 1};
        maskObject.SetActive(false);
        fixer.masks.emplace_back(&mask);
    }

    // The frame's template, inactive: its visible part and four corners.
    SceneObject& frameObject = scene.CreateObject("SelectFrame", &rootObject.transform());
    auto& frame = frameObject.AddComponent<UISelectFrame>();
    frame.trans = &RectTransform::Of(frameObject);
    SceneObject& render = scene.CreateObject("render", &frameObject.transform());
    Stretched(render).gameObject().AddComponent<engine::ui::Image>().raycastTarget = false;
    frame.render = &render;
    for (const char* corner : {"cornerUpLeft", "cornerUpRight", "cornerDownLeft", "cornerDownRight"})
        frame.corner.emplace_back(
            &RectTransform::Of(scene.CreateObject(corner, &frameObject.transform())).transform());
    frameObject.SetActive(false);
    made.selectFrame = &frame;

    SceneObject& loading = scene.CreateObject("Loading", &rootObject.transform());
    Stretched(loading);
    loading.SetActive(false);

    SceneObject& eventObject = scene.CreateObject("EventSystem");
    made.events = &eventObject.AddComponent<engine::ui::EventSystem>();
    if (options.handFed)
        made.feed = &eventObject.AddComponent<engine::ui::UIInputFeed>();
    else
        eventObject.AddComponent<UIActionInputModule>();

    SceneObject& playerObject = scene.CreateObject("PlayerInput");
    auto& player = playerObject.AddComponent<engine::PlayerInput>();
    player.SetEnabled(false);  // the panel manager enables it
    player.actions = InputSystemControls().asset();
    player.defaultControlScheme = "MouseOrTouch";  // a phone starts with touches
    made.playerInput = &player;

    SceneObject& managerObject = scene.CreateObject("UIManager");
    auto& manager = managerObject.AddComponent<UIManager>();
    manager.eventSystem = made.events;
    manager.canvasFixer = &fixer;
    manager.preLoadPanels = {"TextTipPanel"};
    manager.actions = LoadManagerActions();
    manager.cancelAction = manager.actions->FindAction("Cancel");
    manager.tabLeft = manager.actions->FindAction("TabLeft");
    manager.tabRight = manager.actions->FindAction("TabRight");
    manager.pauseAction = manager.actions->FindAction("Pause");
    manager.playerInput = &player;
    manager.loadingObj = &loading;
    manager.selectFramePrefab = &frame;
    // The scene's input setup makes "back" live: the manager itself enables only its pause action.
    manager.cancelAction->Enable();
    gm.uiManager = &manager;
    made.manager = &manager;
    return made;
}

}  // namespace game
