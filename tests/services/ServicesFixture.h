// A scene with a game manager and the main-thread dispatcher, a clean save store on the test's data
// folder, a language table with the services' texts, the item counts, and records of the tips
// ("TextTipPanel:TEXT") and statistics events ("stat A/B") in the order they happen.

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "game/core/GM.h"
#include "game/core/ThreadManager.h"
#include "game/items/ItemManager.h"
#include "game/save/SaveManager.h"
#include "tests/support/TestWorld.h"

namespace servicetest {

inline constexpr const char* kLanguage = R"json([
    {"key": "ItemName_免广告劵", "cn": "免广告劵"},
    {"key": "ItemName_免广告日卡", "cn": "免广告日卡"},
    {"key": "恭喜获得{0}/*金币*/", "cn": "恭喜获得{0}金币"},
    {"key": "获得{0}×{1}(当前共有{2})", "cn": "获得{0}×{1}(当前共有{2})"},
    {"key": "免广告卡生效中({0})", "cn": "免广告卡生效中({0})"},
    {"key": "使用1张免广告劵,剩余{0}张", "cn": "使用1张免广告劵,剩余{0}张"},
    {"key": "永久免广告特权为您去除广告", "cn": "永久免广告特权为您去除广告"},
    {"key": "免广告卡截至到:{0}", "cn": "免广告卡截至到:{0}"}
])json";

inline constexpr const char* kItemList = R"([
    {"id": "免广告劵", "nameKey": "ItemName_免广告劵"},
    {"id": "免广告日卡", "nameKey": "ItemName_免广告日卡"}
])";

class ServicesTest : public testsupport::EngineTest {
protected:
    ServicesTest() {
        LoadScene([this](engine::Scene& s) {
            gm = &s.CreateObject("GM").AddComponent<game::GM>();
            s.CreateObject("ThreadManager").AddComponent<game::ThreadManager>();
        });
        game::SaveManager::Init();
        gm->usefulAssets.langAsset = std::make_shared<engine::TextAsset>("lang", kLanguage);
        gm->usefulAssets.itemConfig = std::make_shared<engine::TextAsset>("itemList", kItemList);
        gm->itemManager = std::make_shared<game::ItemManager>();
        gm->itemManager->Init();
        game::ThreadManager::showPanel = [this](const std::string& panel, const std::string& arg) {
            rec.Add(panel + ":" + arg);
        };
        game::ThreadManager::sendEvent = [this](const std::string& a, const std::string& b) {
            rec.Add("stat " + a + "/" + b);
        };
    }
    ~ServicesTest() override { Zone("UTC"); }

    // Sets the local time zone (a POSIX TZ text, such as "CST-8" for UTC+8).
    static void Zone(const char* tz) {
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // The next run of the program: the store reads everything back.
    static void ReloadStore() {
        game::SaveManager::Reset();
        game::SaveManager::Init();
    }

    game::GM* gm = nullptr;
};

}  // namespace servicetest
