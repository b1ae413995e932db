/*
 * Exercises the item counts through AddItem and RemoveItem and compares the result with the stored
 * document, the number of saves, the log and the recorded tips. The fake wallet and card record
 * what reaches them, so a case can tell a counted item from one passed to a service. ReloadStore
 * followed by StartItems plays the next run of the program.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "tests/items/CountsFixture.h"

using namespace game;
using engine::LogLevel;
using Texts = std::vector<std::string>;

namespace {

class ItemManagerTest : public counttest::CountsTest {};

// Every name as the game adds it, in turn on one manager: what is counted, which service acts, and
// the one tip each gain brings. Every addition is logged and saved once ("[REMOVE]" twice).
TEST_F(ItemManagerTest, EachNameIsCountedOrActsOnItsServiceWithOneTip) {
    ItemManager& items = StartItems();
    items.Save();  // the document exists, so each later save is one stamp
    // The expected counts build on the rows before, so the order matters: the coupon goes to 2,
    // then 2 + 1 = 3, and the "[REMOVE]" row takes 3 away, which drops its entry.
    const struct {
        const char* name;
        std::int32_t count;
        Texts tips;
        const char* stored;  // haveItems afterwards
        std::int64_t saves;
    } steps[] = {
        {"免广告劵", 2, {"TextTipPanel:获得券×2(当前共有2)"}, R"({"免广告劵":2})", 1},
        {"免广告劵", 1, {"TextTipPanel:获得券×1(当前共有3)"}, R"({"免广告劵":3})", 1},
        {"diamond", 5, {"TextTipPanel:恭喜获得5金币"}, R"({"免广告劵":3})", 1},
        {"免广告日卡", 2, {"TextTipPanel:获得日卡×2(当前共有2)"}, R"({"免广告劵":3,"免广告日卡":2})", 1},
        {"ActorUnlcok", 1, {}, R"({"免广告劵":3,"免广告日卡":2})", 1},
        {"无名",
         1,
         {"TextTipPanel:获得无名之物×1(当前共有1)"},
         R"({"免广告劵":3,"免广告日卡":2,"无名":1})",
         1},
        {"免广告劵[REMOVE]", 3, {}, R"({"免广告日卡":2,"无名":1})", 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Tips and log are emptied for each step, since both are compared as whole lists below.
        rec.Clear();
        log.Clear();
        const std::int64_t before = SaveManager::SaveCount();
        items.AddItem(s.name, s.count);
        EXPECT_EQ(rec.Events(), s.tips);
        EXPECT_EQ(log.Texts(LogLevel::Info),
                  (Texts{std::string("添加物品") + s.name + "  " + std::to_string(s.count)}));
        EXPECT_EQ(SaveManager::Load("ItemManager", "Data")["haveItems"], Json::parse(s.stored));
        EXPECT_EQ(SaveManager::SaveCount() - before, s.saves);
    }
    EXPECT_EQ(wallet->gifts, (std::vector<std::int64_t>{5})) << "diamonds go to the wallet only";
    EXPECT_EQ(card->days, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(items.GetItemCount("diamond"), 0);
    EXPECT_EQ(items.GetItemCount("从未获得"), 0);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    ReloadStore();
    ItemManager& again = StartItems();
    EXPECT_EQ(again.GetItemCount("免广告日卡"), 2);
    EXPECT_EQ(again.GetItemCount("无名"), 1);
    EXPECT_EQ(again.GetItemCount("免广告劵"), 0);
}

TEST_F(ItemManagerTest, RemovalsDropEntriesAtZeroAndCountsStopAtTheEndsOfTheirRange) {
    // Stored before the manager exists, and Init is never called here: the first addition must
    // find the 4 and make it 5.
    SaveManager::Save("ItemManager", "Data", Json::parse(R"({"haveItems":{"金":4}})"));
    gm->itemManager = std::make_shared<ItemManager>();
    ItemManager& items = *gm->itemManager;
    items.AddItem("金", 1);
    EXPECT_EQ(items.GetItemCount("金"), 5) << "an addition before Init loads the stored counts first";

    items.AddItem("金", -8);
    EXPECT_EQ(items.GetItemCount("金"), -3) << "an addition never drops an entry";
    // Removing 0 leaves -3, which is still enough for the removal to drop the entry.
    items.RemoveItem("金", 0);
    EXPECT_FALSE(items.SaveData().haveItems.contains("金")) << "a removal drops an entry at 0 or below";

    const std::int64_t before = SaveManager::SaveCount();
    items.RemoveItem("从未获得", 1);
    EXPECT_TRUE(items.SaveData().haveItems.empty());
    EXPECT_EQ(SaveManager::SaveCount(), before + 1) << "a removal of a name not held still saves";

    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    items.AddItem("金", kMax);
    items.AddItem("金", kMax);
    EXPECT_EQ(items.GetItemCount("金"), kMax);
    // Taking away the minimum means adding 2147483648, one more than the type can hold, so the
    // count has to stay at its maximum instead of wrapping.
    items.RemoveItem("金", std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(items.GetItemCount("金"), kMax);
    items.RemoveItem("金", kMax);
    EXPECT_EQ(items.GetItemCount("金"), 0);
    EXPECT_EQ(SaveManager::Load("ItemManager", "Data"), Json::parse(R"({"haveItems":{}})"));
}

TEST_F(ItemManagerTest, BadListRowsAndMissingServicesAreLoggedAndTheRestWorks) {
    ItemList(R"([{"id": "金", "nameKey": "ItemName_金"}, {"id": "金", "nameKey": "别名"}, {"id": 5}, "金"])");
    ItemManager& items = StartItems();
    // The three are the repeated id, the numeric id and the bare string; none of them stops the
    // rest of the list.
    EXPECT_EQ(log.Count(LogLevel::Error, "item list \"itemList\" row"), 3u);
    EXPECT_EQ(items.GetItemConfig("金")->GetName(), "金子") << "the first row of an id is kept";
    const auto made = items.GetItemConfig("无名");
    EXPECT_EQ(made->nameKey, "无名");
    EXPECT_EQ(items.GetItemConfig("无名"), made) << "a made row is kept";

    // An object instead of an array, a cut-off text and an empty text each give one error for the
    // whole list.
    for (const char* list : {"{}", "[", ""}) {
        log.Clear();
        ItemList(list);
        StartItems();
        EXPECT_EQ(log.Count(LogLevel::Error, "item list \"itemList\" cannot be read"), 1u) << list;
    }
    log.Clear();
    gm->usefulAssets.itemConfig.reset();
    StartItems();
    EXPECT_EQ(log.Count(LogLevel::Error, "no list asset"), 1u);

    log.Clear();
    rec.Clear();
    gm->itemManager->wallet.reset();
    gm->itemManager->adFreeCard.reset();
    gm->itemManager->AddItem("diamond", 5);
    gm->itemManager->AddItem("免广告日卡", 1);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    // The tip shows the raw id, not 日卡: without a list the row is made with the id as its name
    // key, and the language table has no such key.
    EXPECT_EQ(rec.Events(), (Texts{"TextTipPanel:获得免广告日卡×1(当前共有1)"}))
        << "no gift tip without a wallet; the card is still counted";
}

}  // namespace
