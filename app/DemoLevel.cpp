#include "app/DemoLevel.h"

#include "app/GameStartup.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GM.h"
#include "game/core/ThreadManager.h"
#include "game/input/InputSystemControls.h"
#include "game/input/VibrationController.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CanvasFixer.h"
#include "game/ui/EditorLoginPanel.h"
#include "game/ui/TextTipPanel.h"
#include "game/ui/UIActionInputModule.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISelectFrame.h"
#include "game/world/SceneSetup.h"
#include "game/world/ScreenLightListioner.h"

namespace app {

namespace {

game::AudioObject Music(std::string name, float length) {
    game::AudioObject music;
    music.audioClip = std::make_shared<engine::AudioClip>(std::move(name), length);
    music.audioType = game::AudioType::Music;
    music.loopType = game::AudioLoopType::Loop;
    music.volume = 0.8f;
    return music;
}

// The day/night state with its sun, the player's light, the two looks and the two pieces of music,
// and the listener that switches with the screen brightness and the Q key. The level starts by day.
void BuildDayNight(engine::Scene& scene, game::GM& gm) {
    engine::SceneObject& sunObject = scene.CreateObject("Sun");
    auto& sun = sunObject.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.color = {1.0f, 0.95f, 0.85f};
    sun.intensity = 1.2f;

    engine::SceneObject& playerLightObject = scene.CreateObject("PlayerLight");
    auto& playerLight = playerLightObject.AddComponent<engine::Light>();
    playerLight.color = {1.0f, 0.8f, 0.55f};
    playerLight.range = 12;
    playerLight.intensity = 0;
    playerLightObject.transform().SetLocalPosition({0, 2, 0});

    auto& dayVolume = scene.CreateObject("DayVolume").AddComponent<engine::PostProcessVolume>();
    dayVolume.profile = "Day";
    auto& nightVolume = scene.CreateObject("NightVolume").AddComponent<engine::PostProcessVolume>();
    nightVolume.profile = "Night";
    nightVolume.SetWeight(0);

    engine::SceneObject& setupObject = scene.CreateObject("SceneSetup");
    auto& setup = setupObject.AddComponent<game::SceneSetup>();
    setup.isDay = true;
    setup.directLight = &sun;
    setup.dayVolume = &dayVolume;
    setup.nightVolume = &nightVolume;
    setup.dayLightAngle = {50, -30, 0};
    setup.nightLightAngle = {-15, 150, 0};
    setup.playerLight = &playerLight;
    setup.dayBgm = Music("DayBgm", 96);
    setup.nightBgm = Music("NightBgm", 112);
    setup.dayValue = 1;
    gm.sceneSetup = &setup;

    auto& listener = scene.CreateObject("ScreenLightListioner").AddComponent<game::ScreenLightListioner>();
    listener.sceneSetup = &setup;
}

// ---- the interface ----

using engine::SceneObject;
using engine::Vector2;
using engine::ui::RectTransform;

// The panel manager's own actions: Escape and the gamepad's east button go back, the start button
// pauses, the triggers switch tabs.
constexpr const char* kManagerActions = R"({"name": "UIManager", "maps": [{"name": "UIManager",
    "actions": [{"name": "Cancel", "type": "Button"}, {"name": "TabLeft", "type": "Button"},
                {"name": "TabRight", "type": "Button"}, {"name": "Pause", "type": "Button"}],
    "bindings": [{"path": "<Keyboard>/escape", "action": "Cancel"},
                 {"path": "<Gamepad>/buttonEast", "action": "Cancel"},
                 {"path": "<Gamepad>/leftTrigger", "action": "TabLeft"},
                 {"path": "<Gamepad>/rightTrigger", "action": "TabRight"},
                 {"path": "<Gamepad>/start", "action": "Pause"}]}]})";

RectTransform& Stretched(SceneObject& o) {
    RectTransform& rt = RectTransform::Of(o);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({});
    rt.SetAnchoredPosition({});
    return rt;
}

RectTransform& Box(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
    RectTransform& rt = RectTransform::Of(o);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

engine::ui::Text& Label(SceneObject& parent, const std::string& name, std::string text, float fontSize) {
    auto& label = Stretched(parent.scene().CreateObject(name, &parent.transform()))
                      .gameObject()
                      .AddComponent<engine::ui::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.raycastTarget = false;
    return label;
}

// "TextTipPanel": a dark strip low on the screen with the message; it lets presses through.
void BuildTextTipPanel(SceneObject& root) {
    Stretched(root);
    auto& panel = root.AddComponent<game::TextTipPanel>();
    RectTransform& content = Box(root, "contentForTween", {0, -380}, {1200, 110});
    auto& strip = content.gameObject().AddComponent<engine::ui::Image>();
    strip.color = {0, 0, 0, 0.7f};
    strip.raycastTarget = false;
    panel.contentForTween = &content;
    panel.canvasGroupForTween = &content.gameObject().AddComponent<engine::ui::CanvasGroup>();
    panel.text = &Label(content.gameObject(), "text", "", 40);
}

// "EditorLoginPanel": a dimmed screen with a box holding the user-id field and the login button.
void BuildEditorLoginPanel(SceneObject& root) {
    Stretched(root);
    auto& panel = root.AddComponent<game::EditorLoginPanel>();
    panel.isTopPanel = true;
    panel.canClose = true;
    auto& dim = Stretched(root.scene().CreateObject("backGroundForTween", &root.transform()))
                    .gameObject()
                    .AddComponent<engine::ui::Image>();
    dim.color = {0, 0, 0, 0.6f};
    panel.backGroundForTween = &dim;
    RectTransform& content = Box(root, "contentForTween", {}, {900, 520});
    content.gameObject().AddComponent<engine::ui::Image>().color = {0.15f, 0.15f, 0.2f, 1};
    panel.contentForTween = &content;
    panel.canvasGroupForTween = &content.gameObject().AddComponent<engine::ui::CanvasGroup>();
    Label(Box(content.gameObject(), "title", {0, 180}, {800, 80}).gameObject(), "text", "登录", 48);

    RectTransform& fieldBox = Box(content.gameObject(), "userIdInput", {0, 40}, {640, 90});
    fieldBox.gameObject().AddComponent<engine::ui::Image>();
    auto& field = fieldBox.gameObject().AddComponent<engine::ui::InputField>();
    field.textComponent = &Label(fieldBox.gameObject(), "textComponent", "", 40);
    field.SetCharacterLimit(32);
    panel.userIdInput = &field;
    panel.defaultSelected = &field;

    RectTransform& buttonBox = Box(content.gameObject(), "loginButton", {0, -140}, {320, 100});
    buttonBox.gameObject().AddComponent<engine::ui::Image>();
    auto& button = buttonBox.gameObject().AddComponent<game::ButtonEx>();
    button.text = &Label(buttonBox.gameObject(), "text", "登录", 40);
    panel.loginButton = &button;
}

void RegisterPanel(const std::string& name, void (*build)(SceneObject&)) {
    engine::Assets::Register<engine::Prototype>(game::UIManager::PanelAddress(name),
                                                engine::Prototype::Make(name, build));
}

// The main canvas with the root of every panel, its letterbox masks and the selection frame; the
// event system on the "UI" action map; the panel manager with its actions and the player's input.
void BuildInterface(engine::Scene& scene, game::GM& gm) {
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    auto& fixer = canvasObject.AddComponent<game::CanvasFixer>();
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
        band.SetInsetAndSizeFromParentEdge(edge, 0, 300);
        auto& mask = maskObject.AddComponent<engine::ui::Image>();
        mask.color = {0, 0, 0, 1};
        maskObject.SetActive(false);
        fixer.masks.emplace_back(&mask);
    }

    // The frame's template, inactive: its visible part and four corners.
    SceneObject& frameObject = scene.CreateObject("SelectFrame", &rootObject.transform());
    auto& frame = frameObject.AddComponent<game::UISelectFrame>();
    frame.trans = &RectTransform::Of(frameObject);
    SceneObject& render = scene.CreateObject("render", &frameObject.transform());
    Stretched(render).gameObject().AddComponent<engine::ui::Image>().raycastTarget = false;
    frame.render = &render;
    for (const char* corner : {"cornerUpLeft", "cornerUpRight", "cornerDownLeft", "cornerDownRight"})
        frame.corner.emplace_back(
            &RectTransform::Of(scene.CreateObject(corner, &frameObject.transform())).transform());
    frameObject.SetActive(false);

    SceneObject& loading = scene.CreateObject("Loading", &rootObject.transform());
    Stretched(loading);
    loading.SetActive(false);

    SceneObject& eventObject = scene.CreateObject("EventSystem");
    auto& events = eventObject.AddComponent<engine::ui::EventSystem>();
    eventObject.AddComponent<game::UIActionInputModule>();

    SceneObject& playerObject = scene.CreateObject("PlayerInput");
    auto& player = playerObject.AddComponent<engine::PlayerInput>();
    player.SetEnabled(false);  // the panel manager enables it
    player.actions = game::InputSystemControls().asset();
    player.defaultControlScheme = "MouseOrTouch";  // a phone starts with touches

    SceneObject& managerObject = scene.CreateObject("UIManager");
    auto& manager = managerObject.AddComponent<game::UIManager>();
    manager.eventSystem = &events;
    manager.canvasFixer = &fixer;
    manager.preLoadPanels = {"TextTipPanel"};
    manager.actions = engine::InputActionAsset::FromJson(kManagerActions);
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

    RegisterPanel("TextTipPanel", BuildTextTipPanel);
    RegisterPanel("EditorLoginPanel", BuildEditorLoginPanel);
}

}  // namespace

void BuildDemoLevel(engine::Scene& scene) {
    // The game camera with its shake.
    engine::SceneObject& camera = scene.CreateObject("GameCamera");
    auto& rig = camera.AddComponent<engine::CameraRig>();
    camera.AddComponent<engine::CameraNoise>();
    camera.transform().SetLocalPosition({0, 12, -10});
    camera.transform().SetLocalEulerAngles({50, 0, 0});

    // The game manager.
    engine::SceneObject& managerObject = scene.CreateObject("GM");
    auto& gm = managerObject.AddComponent<game::GM>();
    gm.boot = std::make_shared<GameStartup>();
    gm.usefulAssets.langAsset = engine::Assets::LoadText("Lang/Mutilang.json");
    gm.usefulAssets.itemConfig = engine::Assets::LoadText("Item/itemConfig.json");
    gm.usefulAssets.taskMap = engine::Assets::LoadText("Task/taskMap.json");
    gm.gameCameraVC = &rig;
    gm.virtualCameras.push_back(&rig);

    BuildDayNight(scene, gm);
    BuildInterface(scene, gm);

    // The haptics helper; vibration stays off, as nothing in the game switches it on.
    scene.CreateObject("VibrationController").AddComponent<game::VibrationController>();

    // The main-thread dispatcher that platform hooks hand their work to.
    scene.CreateObject("ThreadManager").AddComponent<game::ThreadManager>();
}

void RegisterScenes() { engine::SceneManager::Register(kMainSceneIndex, "Main", BuildDemoLevel); }

}  // namespace app
