#include "tests/support/TestWorld.h"

namespace testsupport {

namespace {
constexpr int kTestSceneIndex = 9999;
}

EngineTest::EngineTest() { engine::Engine::Reset(); }

EngineTest::~EngineTest() { engine::Engine::Reset(); }

engine::Scene& EngineTest::LoadScene(const std::function<void(engine::Scene&)>& build) {
    engine::SceneManager::Register(kTestSceneIndex, "Test", [build](engine::Scene& s) {
        if (build) build(s);
    });
    engine::SceneManager::LoadNow(kTestSceneIndex);
    return *engine::SceneManager::Active();
}

}  // namespace testsupport
