#include "app/DemoLevel.h"

#include "app/GameStartup.h"
#include "engine/render/CameraRig.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GM.h"

namespace app {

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
    gm.gameCameraVC = &rig;
    gm.virtualCameras.push_back(&rig);
}

void RegisterScenes() { engine::SceneManager::Register(kMainSceneIndex, "Main", BuildDemoLevel); }

}  // namespace app
