#pragma once
// The program's scenes, built in code with the editor values the game expects: the launch scene with
// the start logo, which loads the demo level beside it, and the demo level, the main scene.

#include <array>
#include <memory>

#include "engine/input/InputAction.h"
#include "engine/scene/Scene.h"

namespace app {

constexpr int kLaunchSceneIndex = 0;
constexpr int kMainSceneIndex = 1;
// The demo level's channel settings, an address of a text asset.
constexpr const char* kChannelAsset = "Channel/ChannelConfig.json";
// The panel manager's own actions, an address of an action asset with the map "UIManager".
constexpr const char* kManagerActionsAsset = "Input/UIManagerActions.json";

struct SceneInfo {
    int buildIndex;
    const char* name;
    const char* about;  // for the usage text
};
// By build index; a run starts in the first unless told otherwise.
inline constexpr std::array<SceneInfo, 2> kScenes{{
    {kLaunchSceneIndex, "Launch", "the start logo; Main follows after 3.2 s of real time"},
    {kMainSceneIndex, "Main", "the demo level, at once"},
}};

// The panel manager's actions, its map "UIManager" with "Cancel", "TabLeft", "TabRight" and "Pause".
// A missing or unusable asset is logged, naming the file, and the actions stand in bound to nothing.
std::shared_ptr<engine::InputActionAsset> LoadManagerActions();

void BuildLaunchScene(engine::Scene& scene);
void BuildDemoLevel(engine::Scene& scene);
// Registers the scenes under their build indices.
void RegisterScenes();

}  // namespace app
