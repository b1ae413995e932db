/*
 * Loads the demo level and checks that the platform services made at start-up are connected to the
 * rest of the game: login, anti-addiction hook, wallet, panels and the ad-free card. The tests
 * reach the services through the fields of the one game manager, act on one service and read the
 * effect in another. Loading the scene creates the services, and the frame after it runs the start
 * step, so a test that wants to watch play begin has to subscribe between the two.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DemoLevel.h"
#include "engine/ui/Text.h"
#include "game/core/GM.h"
#include "game/core/ThreadManager.h"
#include "game/items/ItemManager.h"
#include "game/save/SaveManager.h"
#include "game/services/ADManagerBase.h"
#include "game/services/AntiManager.h"
#include "game/services/IServiceUi.h"
#include "game/services/LoginManageEditor.h"
#include "game/services/NetworkTime.h"
#include "game/services/PayManager.h"
#include "game/ui/DiamondCountTip.h"
#include "game/ui/EditorLoginPanel.h"
#include "game/ui/UIManager.h"
#include "tests/services/OfflineClock.h"
#include "tests/support/TestWorld.h"

using namespace game;
using engine::LogCapture;

namespace {

class GameStartupServicesTest : public testsupport::EngineTest {
protected:
    // The demo level, through its start step.
    GM& Start() {
        app::RegisterScenes();
        EXPECT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
        Frame();
        return *GM::ins;
    }
};

TEST_F(GameStartupServicesTest, StartUpMakesTheLoginServiceAndStartsPlayThroughTheAntiAddictionHook) {
    // Start() is not used here because it also runs the frame in which play starts. The subscriber
    // below has to be in place before that frame, or it would count no starts.
    app::RegisterScenes();
    ASSERT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
    GM& gm = *GM::ins;
    EXPECT_NE(dynamic_cast<LoginManageEditor*>(gm.loginManager.get()), nullptr);
    EXPECT_TRUE(SaveManager::Load("LoginSaveData", "data").is_object())
        << "the login service saves its record";
    ASSERT_NE(gm.antiManager, nullptr);
    int starts = 0;
    gm.antiManager->successEvent.Add(*this, [&] { ++starts; });
    Frame();
    EXPECT_EQ(starts, 2) << "the login screen and then StartGame ask the hook";
    EXPECT_EQ(gm.currentGameState, GameState::Gaming);

    const auto anti = log.IndexOf("防沉迷 BaseInit");
    ASSERT_NE(anti, LogCapture::npos);
    // Log positions stand for time: the manager wakes, the hook initialises, then the game starts.
    EXPECT_LT(log.IndexOf("gm awake"), anti);
    EXPECT_LT(anti, log.IndexOf("StartGame"));
    EXPECT_TRUE(ThreadManager::sendEvent) << "the dispatcher's and the ads' statistics reach the facade";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(GameStartupServicesTest, TheDiamondLabelShowsTheWalletsBalanceAsItChanges) {
    GM& gm = Start();
    // Both fields must lead to one object. The cast converts the pay manager to its balance
    // interface so that the two pointers can be compared.
    ASSERT_EQ(gm.diamondBalance.get(), static_cast<DiamondBalance*>(gm.payManager.get()));
    engine::SceneObject& label = engine::SceneManager::ActiveOrDie().CreateObject("DiamondCount");
    auto& tip = label.AddComponent<DiamondCountTip>();
    tip.text = &label.AddComponent<engine::ui::Text>();
    // Gives the new label its first frame, which brings the opening balance of 0 into the text.
    Frame();
    EXPECT_EQ(tip.text->text, "0");
    // No frame runs from here on, so the label has to follow the balance by notification: 0 + 12
    // shows 12, and paying 5 leaves 7.
    gm.itemManager->AddItem("diamond", 12);
    EXPECT_EQ(tip.text->text, "12");
    EXPECT_TRUE(gm.payManager->Pay(5, false));
    EXPECT_EQ(tip.text->text, "7");
}

// The login service asks for its login through the panel manager; the panel's login reaches the
// service, and the service's loading indicator is the panel manager's.
TEST_F(GameStartupServicesTest, TheLoginPanelOpensByNameAndItsLoginReachesTheLoginService) {
    GM& gm = Start();
    // The receiver is a second interface of the login service, so the dynamic cast goes across
    // from the manager type. A copy or a separate receiver would fail this comparison.
    ASSERT_EQ(gm.editorLogin.get(), dynamic_cast<EditorLoginReceiver*>(gm.loginManager.get()));
    ASSERT_NE(gm.serviceUi, nullptr);
    UIManager& ui = *gm.uiManager;
    gm.loginManager->LoginCallSdk();
    Frames(2);  // the panel's template arrives on a later frame
    auto* panel = ui.GetUIPanel<EditorLoginPanel>("EditorLoginPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOpen());

    panel->userIdInput->SetText("player-7");
    panel->Login();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "用户登录成功"));
    EXPECT_TRUE(gm.loginManager->IsLogin());
    EXPECT_EQ(gm.loginManager->GetUserId(), "player-7");

    // Shown first and hidden second, so both directions are seen to change the panel manager's
    // object.
    for (const bool shown : {true, false}) {
        IServiceUi::ShowLoading(shown);
        EXPECT_EQ(ui.loadingObj->activeSelf(), shown);
    }
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

// The card is dated by the network clock, which asks its servers only when first read. Here they
// are on loopback where nothing listens, so it runs on the local clock that the test sets.
TEST_F(GameStartupServicesTest, TheAdFreeCardIsDatedByTheNetworkClock) {
    const std::int64_t localMs = 1'907'755'200'000;  // 2030-06-15 12:00:00 UTC
    // Set before the level loads, so that no read of the clock during start-up can go to the
    // configured servers.
    servicestest::OfflineNetworkClock(localMs);

    GM& gm = Start();
    EXPECT_NE(dynamic_cast<NetworkClock*>(gm.adManager->networkClock.get()), nullptr);
    gm.itemManager->AddItem("免广告日卡", 1);
    // A day card ends one day after the clock's time, in seconds: 1,907,755,200 + 86,400 =
    // 1,907,841,600.
    EXPECT_EQ(gm.adManager->adSaveData.freeAdCardDate, localMs / 1000 + 86400);
    EXPECT_FALSE(gm.adManager->IsFreeCardActive()) << "without a network time the card is not trusted";
}

}  // namespace
