/*
 * Registers the scenes, loads the main one by index and follows the game manager from there. One
 * test checks its state before and after the first frame and the order of two log lines. The other
 * checks that a restart replaces the manager object and play goes on.
 */
#include <gtest/gtest.h>

#include "app/DemoLevel.h"
#include "engine/platform/Application.h"
#include "game/core/GM.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

class StartupTest : public EngineTest {};

TEST_F(StartupTest, FirstRunOfTheDemoLevelStartsPlay) {
    app::RegisterScenes();
    ASSERT_TRUE(SceneManager::LoadNow(app::kMainSceneIndex));
    ASSERT_NE(game::GM::ins, nullptr);
    EXPECT_EQ(game::GM::ins->currentGameState, game::GameState::Title)
        << "play starts before the first frame";
    Frame();
    EXPECT_EQ(game::GM::ins->currentGameState, game::GameState::Gaming);
    const auto awake = log.IndexOf("gm awake");
    ASSERT_NE(awake, LogCapture::npos);
    EXPECT_LT(awake, log.IndexOf("StartGame"));
    EXPECT_FALSE(Application::RunInBackground());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(StartupTest, RestartBuildsANewManager) {
    app::RegisterScenes();
    ASSERT_TRUE(SceneManager::LoadNow(app::kMainSceneIndex));
    Frame();
    // Taken before the restart, so that it tests false once the old manager is gone, although
    // `ins` by then refers to a new one.
    Handle<game::GM> first = game::GM::ins;
    game::GM::ins->Restart();
    Frame();
    EXPECT_FALSE(first);
    ASSERT_NE(game::GM::ins, nullptr);
    EXPECT_EQ(game::GM::ins->currentGameState, game::GameState::Gaming);
    EXPECT_EQ(log.Count(LogLevel::Info, "gm awake"), 2u);
}

}  // namespace
