#pragma once
// A scene with a game manager, a clean save store on the test's data folder, a small language table and
// item list, tips recorded as "TextTipPanel:TEXT", and stand-ins for the wallet and the ad-free card.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/core/ThreadManager.h"
#include "game/items/ItemManager.h"
#include "game/save/SaveManager.h"
#include "tests/support/TestWorld.h"

namespace counttest {

class FakeWallet : public game::DiamondWallet {
public:
    std::vector<std::int64_t> gifts;
    void ChargeGift(std::int64_t count) override { gifts.push_back(count); }
};

class FakeCard : public game::AdFreeCard {
public:
    std::vector<std::int32_t> days;
    void AddFreeCard(std::int32_t day) override { days.push_back(day); }
};

inline constexpr const char* kItemList = R"([
    {"id": "免广告劵", "icon": "coupon.png", "nameKey": "ItemName_免广告劵"},
    {"id": "免广告日卡", "nameKey": "ItemName_免广告日卡"},
    {"id": "金", "nameKey": "ItemName_金"}
])";

inline constexpr const char* kLanguage = R"json([
    {"key": "ItemName_免广告劵", "cn": "券"},
    {"key": "ItemName_免广告日卡", "cn": "日卡"},
    {"key": "ItemName_金", "cn": "金子"},
    {"key": "无名", "cn": "无名之物"},
    {"key": "恭喜获得{0}/*金币*/", "cn": "恭喜获得{0}金币"},
    {"key": "获得{0}×{1}(当前共有{2})", "cn": "获得{0}×{1}(当前共有{2})"},
    {"key": "任务xxx已完成", "cn": "任务{0}已完成"},
    {"key": "Task_击败", "cn": "击败{0}个敌人"},
    {"key": "Task_固定", "cn": "固定的名字"}
])json";

class CountsTest : public testsupport::EngineTest {
protected:
    CountsTest() {
        LoadScene([this](engine::Scene& s) { gm = &s.CreateObject("GM").AddComponent<game::GM>(); });
        game::SaveManager::Init();
        gm->usefulAssets.langAsset = std::make_shared<engine::TextAsset>("lang", kLanguage);
        ItemList(kItemList);
        game::ThreadManager::showPanel = [this](const std::string& panel, const std::string& arg) {
            rec.Add(panel + ":" + arg);
        };
    }

    void ItemList(const std::string& json) {
        gm->usefulAssets.itemConfig = std::make_shared<engine::TextAsset>("itemList", json);
    }
    // A first or later run of the item counts over what is stored.
    game::ItemManager& StartItems() {
        gm->itemManager = std::make_shared<game::ItemManager>();
        gm->itemManager->wallet = wallet;
        gm->itemManager->adFreeCard = card;
        gm->itemManager->Init();
        return *gm->itemManager;
    }
    // The next run of the program: the store reads everything back.
    static void ReloadStore() {
        game::SaveManager::Reset();
        game::SaveManager::Init();
    }

    game::GM* gm = nullptr;
    std::shared_ptr<FakeWallet> wallet = std::make_shared<FakeWallet>();
    std::shared_ptr<FakeCard> card = std::make_shared<FakeCard>();
};

}  // namespace counttest
