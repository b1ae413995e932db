#include "app/DemoLevel.h"

#include <nlohmann/json.hpp>
#include "app/DemoEnemies.h"
#include "app/DemoWorld.h"
#include "app/GameStartup.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/input/PlayerInput.h"
#include "engine/io/JsonRecord.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/CameraRig.h"
#include "engine/render/DamageNumber.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/actors/PlayerUI.h"
#include "game/actors/ToolBehavior_BloodPendant.h"
#include "game/actors/ToolBehavior_DayNightRing.h"
#include "game/actors/ToolObject.h"
#include "game/core/GM.h"
#include "game/core/ThreadManager.h"
#include "game/input/ActionWrapper.h"
#include "game/input/InputSystemControls.h"
#include "game/input/VibrationController.h"
#include "game/screens/IconPanel.h"
#include "game/screens/PanelTemplates.h"
#include "game/services/ChannelConfig.h"
#include "game/startup/Interface.h"
#include "game/ui/CanvasFixer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISelectFrame.h"
#include "game/ui/WidgetLayout.h"
#include "game/world/SceneSetup.h"
#include "game/world/ScreenLightListioner.h"

namespace app {

namespace {

// The channel the program is distributed through: its settings asset, our own channel. Without it
// the game goes on as on no channel (no login, no task filtered out).
std::shared_ptr<game::ChannelConfig> LoadChannel() {
    const std::string address = kChannelAsset;
    const std::shared_ptr<engine::TextAsset> text = engine::Assets::LoadText(address);
    if (!text) {
        engine::Log::Error("the channel settings are missing: " + engine::Assets::WhyNoText(address));
        return nullptr;
    }
    return game::ChannelConfig::Read(text->text, address);
}

game::AudioObject Music(std::string name, float length) {
    game::AudioObject music = game::SoundOfClip(std::move(name), length);
    music.audioType = game::AudioType::Music;
    music.loopType = game::AudioLoopType::Loop;
    music.volume = 0.8f;
    return music;
}

// The day/night state with its sun, the player's light, the two looks and the two pieces of music,
// and the listener that switches with the screen brightness and the Q key. The level starts by night:
// its opening ("怎么这么暗？") and the first-switch prompt ask the player to bring the day.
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
    dayVolume.SetWeight(0);
    auto& nightVolume = scene.CreateObject("NightVolume").AddComponent<engine::PostProcessVolume>();
    nightVolume.profile = "Night";

    engine::SceneObject& setupObject = scene.CreateObject("SceneSetup");
    auto& setup = setupObject.AddComponent<game::SceneSetup>();
    setup.isDay = false;
    setup.directLight = &sun;
    setup.dayVolume = &dayVolume;
    setup.nightVolume = &nightVolume;
    setup.dayLightAngle = {50, -30, 0};
    setup.nightLightAngle = {-15, 150, 0};
    setup.playerLight = &playerLight;
    setup.dayBgm = Music("DayBgm", 96);
    setup.nightBgm = Music("NightBgm", 112);
    setup.dayValue = 0;
    gm.sceneSetup = &setup;

    auto& listener = scene.CreateObject("ScreenLightListioner").AddComponent<game::ScreenLightListioner>();
    listener.sceneSetup = &setup;
}

constexpr int kHitLayer = 7;
constexpr int kWallLayer = 8;

// Keeps the game camera at its offset from the player, after everything has moved.
class CameraFollow : public engine::Component {
public:
    static constexpr bool kLateUpdates = true;
    engine::Handle<engine::Transform> target;
    engine::Vector3 offset;

protected:
    void LateUpdate() override {
        if (target) transform().SetPosition(target->position() + offset);
    }
};

// The equipment templates, one per row of the item table that names one, registered by its address,
// and the template of items without one. The ring and the pendant carry their behaviours.
constexpr const char* kItemTable = "Item/bagItemMap.json";

void RegisterEquipmentTemplates(const engine::TextAsset* table) {
    const auto make = [](const std::string& address, const std::string& id) {
        engine::Assets::Register(
            address, engine::Prototype::Make("ToolObject_" + id, [&id](engine::SceneObject& o) {
                auto& tool = o.AddComponent<game::ToolObject>();
                if (id == "昼夜魔戒")
                    tool.toolBehaviorBase = &o.AddComponent<game::ToolBehavior_DayNightRing>();
                if (id == "粉魅血坠")
                    tool.toolBehaviorBase = &o.AddComponent<game::ToolBehavior_BloodPendant>();
            }));
    };
    make(game::PlayerActor::kEmptyTemplate, "无效果");
    if (!table) return;
    try {
        for (const auto& row : engine::json::Parse(table->text)) {
            const auto path = row.find("prefabPath");
            const auto id = row.find("id");
            if (path != row.end() && path->is_string() && !path->get<std::string>().empty() &&
                id != row.end() && id->is_string())
                make(path->get<std::string>(), id->get<std::string>());
        }
    } catch (const std::exception&) {
        // The bag system reports a table that cannot be read.
    }
}

// The animator data of the player's model: its states and the bool "Runing".
std::shared_ptr<engine::AnimatorController> PlayerAnimator() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "Player";
    controller->animationClips = {{"Idle", 1.0f, true},
                                  {"Run", 0.6f, true},
                                  {"Attack", 0.4f},
                                  {"AttackKeep", 0.25f},
                                  {"PlayerDie", 1.2f}};
    engine::AnimatorControllerLayer base{"Base Layer"};
    for (const char* state : {"Idle", "Run", "Attack", "AttackKeep", "PlayerDie"})
        base.states.push_back({state, state});
    base.defaultState = "Idle";
    controller->layers = {base};
    controller->parameters = {{"Runing", engine::AnimatorControllerParameterType::Bool}};
    return controller;
}

// One combo step: an area at the player that is turned to the walking direction, its box one unit
// ahead of it, and its swing effect.
game::AttackObject& ComboStep(engine::Scene& scene, engine::Transform& parent, game::PlayerActor& player,
                              int index, float damageMulti) {
    engine::SceneObject& step = scene.CreateObject("Attack" + std::to_string(index + 1), &parent);
    engine::SceneObject& range = scene.CreateObject("Range", &step.transform());
    range.transform().SetLocalPosition({0, 1, 1.2f});
    auto& box = range.AddComponent<engine::BoxCollider>();
    box.size = index == 2 ? engine::Vector3{2.4f, 2, 2.4f} : engine::Vector3{2, 2, 1.8f};
    engine::SceneObject& effect = scene.CreateObject("Effect", &step.transform());
    effect.transform().SetLocalPosition({0, 1, 1});
    auto& particles = effect.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    auto& area = step.AddComponent<game::AttackObject>();
    area.attackRange = &box;
    area.attackEffect = &particles;
    area.actor = &player;
    area.attackDamageMulti = damageMulti;
    area.attackDelay = 0.05f;
    area.attackAudio = game::SoundOfClip("Swing" + std::to_string(index + 1), 0.3f);
    area.hitAudio = game::SoundOfClip("Hit", 0.2f);
    return area;
}

// The player at the level's origin: its values, model and animator, the three combo steps, the
// dash, the speech line, the death camera and the hit shake; the player's light goes with it and the
// game camera follows it. Its mover capsule on the object "Player" is its reach for level objects.
void BuildPlayer(engine::Scene& scene, game::GM& gm, engine::Transform& camera) {
    engine::SceneObject& o = scene.CreateObject("Player");
    o.SetLayer(kHitLayer);
    auto& mover = o.AddComponent<engine::CharacterController>();
    mover.radius = 0.4f;
    mover.height = 1.8f;
    auto& value = o.AddComponent<game::PlayerValue>();
    value.group = game::Group::Friendly;
    value.maxHealth = 100;
    value.damage = 10;
    value.moveSpeed = 5;
    value.behitInvincible = 0.5f;
    value.rushTime = 0.25f;
    value.rushSpeed = 16;
    value.rushCd = 0.6f;
    auto& player = o.AddComponent<game::PlayerActor>();
    auto& controller = o.AddComponent<game::PlayerController>();
    player.actorValue = &value;
    player.actorController = &controller;
    controller.characterController = &mover;

    engine::SceneObject& model = scene.CreateObject("Model", &o.transform());
    model.AddComponent<engine::MeshRenderer>();
    auto& anim = model.AddComponent<engine::Animator>();
    anim.runtimeAnimatorController = PlayerAnimator();
    auto& renderer = model.AddComponent<game::ActorRenderer>();
    renderer.anim = &anim;
    player.actorRenderer = &renderer;

    engine::SceneObject& tip = scene.CreateObject("AttackDirTip", &o.transform());
    controller.attackDirTip = &tip.transform();
    engine::SceneObject& attackParent = scene.CreateObject("AttackParent", &o.transform());
    player.attackParent = &attackParent.transform();
    const float multis[] = {1, 1, 1.5f};
    for (int i = 0; i < 3; ++i)
        controller.attackObjects.emplace_back(
            &ComboStep(scene, attackParent.transform(), player, i, multis[i]));

    engine::SceneObject& rush = scene.CreateObject("RushEfx", &o.transform());
    auto& rushEfx = rush.AddComponent<engine::ParticleSystem>();
    rushEfx.playOnAwake = false;
    controller.rushEfx = &rushEfx;
    controller.rushEfxRenderer = &rush.AddComponent<engine::ParticleSystemRenderer>();
    controller.rushAudio = game::SoundOfClip("Rush", 0.3f);

    controller.shakeSource =
        &scene.CreateObject("HitShake", &o.transform()).AddComponent<engine::CameraImpulseSource>();
    player.hitImpulseSource =
        &scene.CreateObject("BeHitShake", &o.transform()).AddComponent<engine::CameraImpulseSource>();
    player.hitAudio = game::SoundOfClip("BeHit", 0.3f);
    player.dieAudio = game::SoundOfClip("Die", 1.5f);
    engine::SceneObject& dieCamera = scene.CreateObject("DieCamera", &o.transform());
    dieCamera.transform().SetLocalPosition({0, 4, -5});
    dieCamera.AddComponent<engine::CameraRig>().priority = 20;
    dieCamera.SetActive(false);
    player.dieCamera = &dieCamera;

    engine::SceneObject& speech = scene.CreateObject("PlayerUI", &o.transform());
    speech.transform().SetLocalPosition({0, 2.4f, 0});
    auto& ui = speech.AddComponent<game::PlayerUI>();
    ui.playerDialogueText = &speech.AddComponent<engine::ui::Text>();
    auto& speechAnim = speech.AddComponent<engine::Animator>();
    auto speechController = std::make_shared<engine::AnimatorController>();
    speechController->name = "PlayerDialogue";
    speechController->animationClips = {{game::PlayerUI::kShowState, 2.0f}};
    speechAnim.runtimeAnimatorController = speechController;
    ui.playerDialogueTextAnim = &speechAnim;
    ui.talkAuio = game::SoundOfClip("Talk", 0.2f);
    player.playerUI = &ui;

    if (engine::SceneObject* light = scene.Find("PlayerLight"))
        light->transform().SetParent(&o.transform(), false);
    auto& follow = camera.gameObject().AddComponent<CameraFollow>();
    follow.target = &o.transform();
    follow.offset = camera.position() - o.transform().position();

    gm.playerActor = &player;
    gm.usefulAssets.ActorHitLayer = 1 << kHitLayer;
    gm.usefulAssets.hitLayerInt = kHitLayer;
    gm.usefulAssets.WallLayer = 1 << kWallLayer;
    gm.usefulAssets.KillBulletGround = 1 << kWallLayer;
    gm.usefulAssets.damageText = engine::Prototype::Make(
        "DamageText", [](engine::SceneObject& text) { text.AddComponent<engine::DamageNumber>(); });
    gm.usefulAssets.buttonClickCommon = game::SoundOfClip("ButtonClick", 0.1f);
    // Without its item table the game cannot start: the bag, the starting kit and every pickup need it.
    gm.usefulAssets.bagItemMap = engine::Assets::LoadText(kItemTable);
    if (!gm.usefulAssets.bagItemMap)
        throw engine::AssetError(std::string("item table: ") + engine::Assets::WhyNoText(kItemTable));
    RegisterEquipmentTemplates(gm.usefulAssets.bagItemMap.get());
}

// Open ground (the plane y = 0) with a few solid boxes off the player's starting lines.
void BuildGround(engine::Scene& scene) {
    const engine::Vector3 boxes[] = {{6, 1, 6}, {-7, 1, 3}, {2, 1, -8}, {-4, 1, -6}};
    for (const engine::Vector3& at : boxes) {
        engine::SceneObject& box = scene.CreateObject("Box");
        box.SetLayer(kWallLayer);
        box.transform().SetPosition(at);
        box.AddComponent<engine::BoxCollider>().size = {2, 2, 2};
        box.AddComponent<engine::MeshRenderer>();
    }
}

// ---- the interface ----

using engine::SceneObject;
using engine::ui::RectTransform;

// The interface, and the templates of every panel the level shows.
void BuildInterfaceAndPanels(engine::Scene& scene, game::GM& gm) {
    game::BuildInterface(scene, gm);
    game::RegisterPanelTemplates();
    game::ConnectPanels(scene, gm);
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
    // The game goes on without these, each missing one logged with its cause: texts show their keys,
    // item counts their names, and there is no task.
    const auto optional = [](const char* address) {
        auto asset = engine::Assets::LoadText(address);
        if (!asset) engine::Log::Error(engine::Assets::WhyNoText(address) + "; the game goes on without it");
        return asset;
    };
    gm.usefulAssets.langAsset = optional("Lang/Mutilang.json");
    gm.usefulAssets.itemConfig = optional("Item/itemConfig.json");
    gm.usefulAssets.taskMap = optional("Task/taskMap.json");
    gm.channel = LoadChannel();
    gm.gameCameraVC = &rig;
    gm.virtualCameras.push_back(&rig);

    BuildDayNight(scene, gm);
    BuildGround(scene);
    BuildPlayer(scene, gm, camera.transform());
    BuildInterfaceAndPanels(scene, gm);
    BuildWorld(scene, gm);
    game::BuildMainScreen(gm);

    // The haptics helper; vibration stays off, as nothing in the game switches it on.
    scene.CreateObject("VibrationController").AddComponent<game::VibrationController>();

    // The main-thread dispatcher that platform hooks hand their work to.
    scene.CreateObject("ThreadManager").AddComponent<game::ThreadManager>();

    // The enemies last: their navigation mesh is built from the level as it stands by then.
    BuildDemoEnemies(scene, gm);
}

void BuildLaunchScene(engine::Scene& scene) {
    engine::SceneObject& camera = scene.CreateObject("LaunchCamera");
    camera.AddComponent<engine::CameraRig>();
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    game::BuildIconPanel(canvas.transform(), kMainSceneIndex, &camera);
}

void RegisterScenes() {
    engine::SceneManager::Register(kLaunchSceneIndex, kScenes[0].name, BuildLaunchScene);
    engine::SceneManager::Register(kMainSceneIndex, kScenes[1].name, BuildDemoLevel);
}

}  // namespace app
