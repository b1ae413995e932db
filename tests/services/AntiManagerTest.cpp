/*
 * Checks the anti-addiction service: which variant the factory makes, how often its initialisation
 * logs, and how play is started. Two flags shared by all instances, isInit and isStart, carry
 * state from one call to the next, so the tests compare log counts and event counts rather than
 * single calls. Messages are followed into the fixture's recording UI.
 */
#include <gtest/gtest.h>

#include "engine/io/Preferences.h"
#include "game/services/AntiManager.h"
#include "tests/services/LoginFixture.h"

using namespace game;
using engine::LogLevel;

namespace {

class AntiManagerTest : public servicestest::ServicesTest {};

TEST_F(AntiManagerTest, TheFactoryMakesTheVariantInitialisedOncePerProcess) {
    std::shared_ptr<AntiManager> anti = AntiManager::GetAntiManager("HYKB");
    EXPECT_NE(dynamic_cast<AntiManagerForNoAnti*>(anti.get()), nullptr);
    anti->Init();  // the start-up's second call
    AntiManager::GetAntiManager("Google")->Init();
    EXPECT_EQ(log.Count(LogLevel::Info, "防沉迷 BaseInit"), 1u);

    // "NoNeedAnti", once stored, keeps the next process's first Init silent.
    anti->NoNeedAnti();
    engine::PlayerPrefs::Reset();
    // The flag is static and still true from the calls above. Without this line the check that the
    // factory sets it would pass even if the factory did nothing.
    AntiManager::isInit = false;
    log.Clear();
    AntiManager::GetAntiManager("HYKB");
    EXPECT_TRUE(AntiManager::isInit);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "防沉迷 BaseInit"));
}

TEST_F(AntiManagerTest, TheVariantLetsPlayStartOnEveryCall) {
    std::shared_ptr<AntiManager> anti = AntiManager::GetAntiManager("");
    anti->StartGame();  // no subscriber yet: nothing happens, nothing fails
    int starts = 0;
    anti->successEvent.Add(*this, [&] { ++starts; });
    anti->StartGame();
    anti->StartGame();
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(AntiManager::isStart) << "the variant does not run the base start";

    // Three starts on two objects leave one log line, so the base start is guarded per process and
    // not per object.
    AntiManager base, another;
    base.StartGame();
    base.StartGame();
    another.StartGame();
    EXPECT_EQ(log.Count(LogLevel::Info, "防沉迷 Base StartGame"), 1u);
}

TEST_F(AntiManagerTest, MessagesGoToTheTipPanelAsTheyAre) {
    StartScene();
    AntiManager::GetAntiManager("")->ShowMessage("休息一下");
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"panel TextTipPanel:休息一下"});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "休息一下"));
}

}  // namespace
