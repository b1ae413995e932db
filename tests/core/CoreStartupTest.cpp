/*
 * Loads the demo level's main scene through the real start-up and checks that the core services
 * are there and working, then that a restart keeps the language table but drops running timers.
 * Each test gets an emptied data folder, set before the scene loads and removed after the scene is
 * reset. Timers and dispatched calls advance only with Frame().
 */
#include <gtest/gtest.h>
#include <filesystem>

#include "app/DemoLevel.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/core/ThreadManager.h"
#include "game/core/TimerManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class CoreStartupTest : public testsupport::EngineTest {
protected:
    // The folder is emptied first so that files left by an earlier run cannot affect the start-up,
    // and its path is set before LoadNow so that the scene starts on it.
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / "daynight_core_startup";
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Application::SetPersistentDataPath(dataDir.string());
        Application::SetPlaying(true);
        app::RegisterScenes();
        ASSERT_TRUE(SceneManager::LoadNow(app::kMainSceneIndex));
    }
    void TearDown() override {
        SceneManager::Reset();  // before its data folder goes
        std::filesystem::remove_all(dataDir);
    }
    // Hides the base fixture's member of the same name, so this class works on its own folder.
    std::filesystem::path dataDir;
};

TEST_F(CoreStartupTest, TheStartUpMakesTheCoreServices) {
    GM& gm = *GM::ins;
    ASSERT_TRUE(gm.audioManager && gm.poolManagerForClassList && gm.poolManager);
    EXPECT_TRUE(gm.audioManager->holder);
    EXPECT_TRUE(gm.poolManager->poolContainerObject);
    EXPECT_FALSE(gm.poolManager->poolContainerObject->activeSelf());
    ASSERT_TRUE(gm.usefulAssets.langAsset);

    int fired = 0;
    // 0.25 s are 16 frames; the 17th is a margin, and the count must still be 1 after it.
    TimerHandler t(0.25f, {*this, [&] { ++fired; }}, false);
    TimerManager::StartTimer(t);
    Frames(17);
    EXPECT_EQ(fired, 1) << "timers step with the manager's per-frame event";
    EXPECT_EQ(Mutilang::Get("得到了一把钥匙!"), "得到了一把钥匙!");
    EXPECT_TRUE(Mutilang::HaveKey("感觉要到终点了"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "不存在的key"), 0u);

    ASSERT_TRUE(ThreadManager::instance()) << "the level has its dispatcher";
    ThreadManager::Do(*this, [&] { ++fired; });
    Frame();
    EXPECT_EQ(fired, 2);
}

// The timer is set to 10 s, far longer than the test's few frames, so its absence afterwards comes
// from the restart and not from running out.
TEST_F(CoreStartupTest, ARestartKeepsTheTableAndRenewsTheTimers) {
    Frame();
    EXPECT_EQ(Mutilang::Get("再来"), "再来");
    TimerHandler t(10, {}, false);
    TimerManager::StartTimer(t);
    GM::ins->Restart();
    Frame();
    EXPECT_TRUE(Mutilang::HaveKey("再来")) << "the table lives for the process";
    EXPECT_FALSE(TimerManager::TimerExists(t)) << "the timer table starts afresh";
}

}  // namespace
