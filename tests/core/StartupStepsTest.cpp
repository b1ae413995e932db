// The start-up as chosen steps: a partial world gets what it names and nothing else, and the whole
// start-up in a scene without a player says so once and starts the rest.
#include <gtest/gtest.h>

#include "game/core/GM.h"
#include "game/items/ItemManager.h"
#include "game/services/PayManager.h"
#include "tests/support/game/GameTest.h"

namespace {

using game::StartupStep;

class StartupStepsTest : public testsupport::GameTest {};

TEST_F(StartupStepsTest, APartialStartMakesOnlyWhatItNames) {
    StartRun({.steps = {StartupStep::Login, StartupStep::SaveStore}});
    Frame();
    EXPECT_TRUE(gm->loginManager) << "named out of order, still run";
    EXPECT_FALSE(gm->itemManager || gm->poolManager || gm->audioManager || gm->bagSystem || gm->settingData ||
                 gm->sceneSaveData || gm->adManager);
    EXPECT_EQ(gm->currentGameState, game::GameState::Gaming);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(StartupStepsTest, TheWholeStartUpWithoutAPlayerSaysSoAndStartsTheRest) {
    StartRun({});
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the scene has no player with a PlayerValue"), 1u);
    EXPECT_FALSE(gm->bagSystem);
    EXPECT_TRUE(gm->itemManager && gm->payManager && gm->loginManager && gm->adManager && gm->taskManager);
    EXPECT_TRUE(gm->settingData && gm->sceneSaveData && gm->antiManager && gm->saveBuildManager);
    EXPECT_EQ(gm->itemManager->wallet.lock(), gm->payManager) << "the wallet is linked once both exist";
}

}  // namespace
