/*
 * Gives each test a reset engine and its own temporary data folder, and undoes both in reverse
 * afterwards: the engine is reset first, then the folder is removed.
 */
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/ResetRegistry.h"

namespace testsupport {

namespace {
constexpr int kTestSceneIndex = 9999;
}

EngineTest::EngineTest() {
    engine::ResetRegistry::ResetAll();
    std::string pattern = (std::filesystem::temp_directory_path() / "daynight-test-XXXXXX").string();
    // mkdtemp writes the real name into the pattern. If it fails, dataDir stays empty and the
    // destructor deletes nothing.
    if (::mkdtemp(pattern.data())) dataDir = pattern;
    engine::Application::SetPersistentDataPath(dataDir.empty() ? "." : dataDir);
}

EngineTest::~EngineTest() {
    engine::ResetRegistry::ResetAll();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
}

engine::Scene& EngineTest::LoadScene(const std::function<void(engine::Scene&)>& build) {
    engine::SceneManager::Register(kTestSceneIndex, "Test", [build](engine::Scene& s) {
        if (build) build(s);
    });
    engine::SceneManager::LoadNow(kTestSceneIndex);
    return *engine::SceneManager::Active();
}

}  // namespace testsupport
