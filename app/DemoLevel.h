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

void BuildLaunchScene(engine::Scene& scene);
void BuildDemoLevel(engine::Scene& scene);
// Registers the scenes under their build indices.
void RegisterScenes();

}  // namespace app
