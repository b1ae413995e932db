#include "app/DemoLevel.h"

#include "app/DemoEnemies.h"
#include "app/GameStartup.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GM.h"
#include "game/core/ThreadManager.h"
#include "game/input/VibrationController.h"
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

    // The haptics helper; vibration stays off, as nothing in the game switches it on.
    scene.CreateObject("VibrationController").AddComponent<game::VibrationController>();

    // The main-thread dispatcher that platform hooks hand their work to.
    scene.CreateObject("ThreadManager").AddComponent<game::ThreadManager>();

    // The enemies last: their navigation mesh is built from the level as it stands by then.
    BuildDemoEnemies(scene, gm);
}

void RegisterScenes() { engine::SceneManager::Register(kMainSceneIndex, "Main", BuildDemoLevel); }

}  // namespace app
