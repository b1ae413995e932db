#pragma once
// The demo level: the main scene built in code, with the editor values the game expects.

#include "engine/scene/Scene.h"

namespace app {

constexpr int kMainSceneIndex = 0;

void BuildDemoLevel(engine::Scene& scene);
// Registers the demo level under its build index.
void RegisterScenes();

}  // namespace app
