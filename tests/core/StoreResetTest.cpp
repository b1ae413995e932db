#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/gui/Gui.h"
#include "engine/input/InputDevice.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/ResetRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/util/Random.h"
#include "game/core/AssetsManager.h"
#include "game/core/Expand.h"
#include "game/core/Mutilang.h"
#include "game/core/ThreadManager.h"
#include "game/core/TimerManager.h"
#include "game/save/SaveManager.h"
#include "game/screens/SaveBuildPanel.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

// Joins the four words with commas, so that digits cannot shift between neighbours: 1 and 23 give
// "1,23", while 12 and 3 give "12,3".
std::string Text(RandomState s) {
    return std::to_string(s.s0) + "," + std::to_string(s.s1) + "," + std::to_string(s.s2) + "," +
           std::to_string(s.s3);
}

// Every process-wide store, each changed from its start state; one reset puts them all back.
TEST(StoreResetTest, OneResetReachesEveryProcessWideStore) {
    struct Store {
        const char* name;
        std::function<void()> change;
        std::function<std::string()> read;
    };
    static TimerHandler timer(10, {}, false);
    float tweened = 0;
    const std::vector<Store> stores = {
        {"timer table", [] { TimerManager::StartTimer(timer); },
         [] { return std::to_string(TimerManager::Count()); }},
        {"language table",
         [] {
             Mutilang::LangConfigDic = std::make_unique<std::map<std::string, std::string>>();
             Mutilang::ignoreError = true;
         },
         [] {
             return std::to_string(Mutilang::LangConfigDic != nullptr) +
                    std::to_string(Mutilang::ignoreError);
         }},
        {"asset cache", [] { AssetsManager::assetsCache[typeid(int)]["a"] = nullptr; },
         [] { return std::to_string(AssetsManager::assetsCache.size()); }},
        {"random streams", [] { Expand::GetRandom(0, 10, true), Expand::GetRandom(0, 10, false); },
         [] { return Text(Expand::staticRandomState) + Text(Expand::trueRandomState); }},
        {"engine random stream", [] { Random::value(); }, [] { return Text(Random::state()); }},
        {"dispatcher",
         [] {
             ThreadManager::showPanel = [](const std::string&, const std::string&) {};
             ThreadManager::Do(timer, [] {});
         },
         [] {
             return std::to_string(static_cast<bool>(ThreadManager::showPanel)) +
                    std::to_string(ThreadManager::QueuedCount());
         }},
        {"teleport remarks", [] { SaveBuildPanel::localteltportCount = 2; },
         [] { return std::to_string(SaveBuildPanel::localteltportCount); }},
        {"save manager", [] { SaveManager::dataCrash = [] {}; },
         [] { return std::to_string(static_cast<bool>(SaveManager::dataCrash)); }},
        {"preferences", [] { PlayerPrefs::SetInt("k", 1); },
         [] { return std::to_string(PlayerPrefs::GetInt("k")); }},
        {"tweens",
         [&] {
             Tweens::To(
                 timer, [&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 1);
         },
         [] { return std::to_string(Tweens::ActiveCount()); }},
        {"asset registry", [] { Assets::Register("a", std::make_shared<int>(1)); },
         [] { return std::to_string(Assets::Find<int>("a") != nullptr); }},
        {"screen", [] { Screen::SetResolution(10, 10, false); },
         [] { return std::to_string(Screen::Width()); }},
        {"application", [] { Application::SetTargetFrameRate(30); },
         [] { return std::to_string(Application::TargetFrameRate()); }},
        {"haptics", [] { Haptics::Play(HapticType::Selection); },
         [] { return std::to_string(Haptics::Played().size()); }},
        {"java classes", [] { JavaBridge::RegisterClass("a.B", {}); },
         [] { return std::to_string(JavaBridge::HasClass("a.B")); }},
        {"input devices", [] { InputSystem::SetDevicePresent(*InputSystem::devices().front(), false); },
         [] {
             return std::to_string(InputSystem::FindDevice(InputSystem::devices().front()->layout()) !=
                                   nullptr);
         }},
        {"gui",
         [] {
             Gui::Label({0, 0, 1, 1}, "a");
         },
         [] { return std::to_string(Gui::Commands().size()); }},
        {"scene and clocks",
         [] {
             SceneManager::Register(9998, "Reset", [](Scene&) {});
             SceneManager::LoadNow(9998);
             Engine::Step(0.5f);
         },
         [] {
             return std::to_string(Time::frameCount()) + std::to_string(SceneManager::Active() != nullptr);
         }},
    };

    ResetRegistry::ResetAll();
    std::vector<std::string> start;
    for (const Store& s : stores) start.push_back(s.read());
    for (const Store& s : stores) s.change();
    for (std::size_t i = 0; i < stores.size(); ++i) ASSERT_NE(stores[i].read(), start[i]) << stores[i].name;
    ResetRegistry::ResetAll();
    for (std::size_t i = 0; i < stores.size(); ++i) EXPECT_EQ(stores[i].read(), start[i]) << stores[i].name;
}

}  // namespace
