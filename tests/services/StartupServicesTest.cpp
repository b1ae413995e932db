#include <gtest/gtest.h>

#include "app/DemoLevel.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GM.h"
#include "game/items/ItemManager.h"
#include "game/items/TaskManager.h"
#include "game/services/ADManagerBase.h"
#include "game/services/PayManager.h"
#include "tests/services/OfflineClock.h"
#include "tests/support/TestWorld.h"

using namespace game;
using servicestest::OfflineNetworkClock;

namespace {

class StartupServicesTest : public testsupport::EngineTest {};

// The start-up makes the counts, the wallet, the ad manager and the tasks, and joins them: gains reach
// the wallet and the card, and the shipped tables are read. A restart reads them all back.
TEST_F(StartupServicesTest, TheDemoLevelStartsTheServicesJoinedAndReadsThemBack) {
    OfflineNetworkClock(1'907'755'200'000);  // the card's gain reads the network clock
    app::RegisterScenes();
    ASSERT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
    Frame();
    GM& gm = *GM::ins;
    ASSERT_TRUE(gm.itemManager && gm.payManager && gm.adManager && gm.taskManager);
    // The level's channel earns by subscription: the ad-watching task does not exist there.
    EXPECT_EQ(gm.taskManager->tasks.size(), 4u);
    gm.itemManager->AddItem("diamond", 7);
    gm.itemManager->AddItem("免广告日卡", 1);
    EXPECT_EQ(gm.payManager->GetMoneyCount(), 7);
    EXPECT_GT(gm.adManager->adSaveData.freeAdCardDate, 0);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();

    const auto cardEnd = gm.adManager->adSaveData.freeAdCardDate;
    engine::Handle<GM> first = GM::ins;
    gm.Restart();
    Frame();
    ASSERT_FALSE(first) << "a new manager";
    ASSERT_NE(GM::ins, nullptr);
    EXPECT_EQ(GM::ins->payManager->GetMoneyCount(), 7);
    EXPECT_EQ(GM::ins->adManager->adSaveData.freeAdCardDate, cardEnd);
    EXPECT_EQ(GM::ins->itemManager->GetItemCount("免广告日卡"), 1);
}

}  // namespace
