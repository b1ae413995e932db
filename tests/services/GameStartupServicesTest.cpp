#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DemoLevel.h"
#include "game/core/GM.h"
#include "game/save/SaveManager.h"
#include "game/services/AntiManager.h"
#include "game/services/LoginManageEditor.h"
#include "tests/support/TestWorld.h"

using namespace game;
using engine::LogCapture;

namespace {

class GameStartupServicesTest : public testsupport::EngineTest {};

TEST_F(GameStartupServicesTest, StartUpMakesTheLoginServiceAndStartsPlayThroughTheAntiAddictionHook) {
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
    EXPECT_LT(log.IndexOf("gm awake"), anti);
    EXPECT_LT(anti, log.IndexOf("StartGame"));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
