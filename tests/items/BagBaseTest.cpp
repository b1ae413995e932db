/*
 * Exercises a single container: adding, removing, counting and listing by tag, and the item rows
 * that say whether something can be crafted and how it is described. The fixture starts a full bag
 * system and empties the bag's list in place, so a test fills in cells directly and compares the
 * result as id:count texts. Filling skips the save, so the stored record catches up with the list
 * at the next addition or removal.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/items/BagFixture.h"

using namespace game;
using engine::LogLevel;
using Texts = std::vector<std::string>;

namespace {

class BagBaseTest : public bagtest::BagTest {
protected:
    BagBaseTest() {
        // Starting hands out the starting items and may log, so both are cleared to let tests
        // count from zero.
        Start();
        Bag().GetAllItem().clear();
        log.Clear();
    }
    // Puts the cells straight into the bag's list, as a loaded record would.
    void Fill(const std::vector<CellData>& cells) { Bag().GetAllItem() = cells; }
};

// 骨 stacks and 旧木刀 does not: 1 + 2 + 3 end in one cell of 6, while three additions of the sword
// give three cells, the middle one holding its whole 2.
TEST_F(BagBaseTest, StackingItemsFillTheirLastCellOthersMakeANewCellPerAddition) {
    Bag().AddItem("骨", 1);
    Bag().AddItem("骨", 2);
    Bag().AddItem("骨", 3);
    Bag().AddItem("旧木刀", 1);
    Bag().AddItem("旧木刀", 2);
    Bag().AddItem("旧木刀", 1);
    EXPECT_EQ(CellTexts(Bag()), (Texts{"骨:6", "旧木刀:1", "旧木刀:2", "旧木刀:1"}));

    // With two cells of one id the later one grows, 1 + 4 = 5.
    Fill({{"骨", 1}, {"石", 1}, {"骨", 1}});
    Bag().AddItem("骨", 4);
    EXPECT_EQ(CellTexts(Bag()), (Texts{"骨:1", "石:1", "骨:5"}));

    Fill({{"骨", 2147483000}});
    log.Clear();
    Bag().AddItem("骨", 1000);
    EXPECT_EQ(CellTexts(Bag()), (Texts{"骨:2147483647"})) << "a sum past the stored range stops at its end";
    EXPECT_EQ(log.Texts(LogLevel::Info), Texts{"bag: +647 骨"}) << "the log shows what the bag got";
}

// The change listener reads the store, so its text proves that saving comes before the change
// event; the add event follows. 金 is not in the table and fires neither.
TEST_F(BagBaseTest, AnAdditionIsSavedAndAnnouncedAnUnknownIdChangesNothing) {
    testsupport::Recorder& calls = rec;
    Bag().OnChangeEvent.Add(
        *this, [&] { calls.Add("change " + SaveManager::Load("Item", "Bag")["itemList"].dump()); });
    Bag().OnAddItemEvent.Add(*this, [&](const BagItemConfig& row, std::int32_t count) {
        calls.Add("add " + row.id + " " + std::to_string(count));
    });
    Bag().AddItem("石", 2);
    Bag().AddItem("金", 1);
    EXPECT_EQ(calls.Events(),
              (std::vector<std::string>{R"(change [{"itemId":"石","count":2}])", "add 石 2"}));
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"不存在的物品id金"}));
}

TEST_F(BagBaseTest, AContainerLoadsItsRecordAndAnnouncesIt) {
    SaveManager::Save("Item", "Chest",
                      nlohmann::ordered_json::parse(R"({"itemList":[{"itemId":"石","count":4}]})"));
    BagBase chest(*gm->bagSystem);
    int changes = 0;
    // Added before Init, because the load itself is announced from there.
    chest.OnChangeEvent.Add(*this, [&] { ++changes; });
    chest.Init("Chest");
    EXPECT_EQ(CellTexts(chest), (Texts{"石:4"}));
    EXPECT_EQ(changes, 1);
    BagBase fresh(*gm->bagSystem);
    fresh.Init("Nothing stored");
    EXPECT_TRUE(fresh.GetAllItem().empty());
}

// Cells are used up from the front and vanish at zero: 5 from 2 and 4 empties the first and leaves
// 1. A cell already at 0 goes too when it is passed. Asking for 9 of 6 takes all six and logs an
// error, and a removal that finds nothing still saves and announces once.
TEST_F(BagBaseTest, RemovingTakesFromTheCellsInOrderAndAlwaysSaves) {
    const struct {
        std::vector<CellData> cells;
        std::int32_t remove;
        Texts left;
        bool tooFew;
        Texts logged;  // what the bag lost
    } cases[] = {
        {{{"骨", 2}, {"骨", 4}}, 5, {"骨:1"}, false, {"bag: -5 骨"}},
        {{{"骨", 3}}, 3, {}, false, {"bag: -3 骨"}},
        {{{"骨", 2}, {"石", 1}, {"骨", 4}}, 1, {"骨:1", "石:1", "骨:4"}, false, {"bag: -1 骨"}},
        {{{"骨", 2}, {"石", 1}}, 2, {"石:1"}, false, {"bag: -2 骨"}},
        {{{"骨", 0}, {"石", 0}, {"骨", 3}}, 1, {"石:0", "骨:2"}, false, {"bag: -1 骨"}},
        {{{"骨", 2}, {"骨", 4}}, 9, {}, true, {"bag: -6 骨"}},
        {{{"石", 1}}, 1, {"石:1"}, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.left));
        Fill(c.cells);
        log.Clear();
        int changes = 0;
        const auto id = Bag().OnChangeEvent.Add(*this, [&] { ++changes; });
        Bag().RemoveItemByType("骨", c.remove);
        // The listener refers to this pass's own counter, so it must not survive the pass.
        Bag().OnChangeEvent.Remove(id);
        EXPECT_EQ(CellTexts(Bag()), c.left);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(SaveManager::Load("Item", "Bag")["itemList"].size(), c.left.size());
        EXPECT_EQ(log.Count(LogLevel::Error, "先判断数量再移除"), c.tooFew ? 1u : 0u);
        EXPECT_EQ(log.Texts(LogLevel::Info), c.logged);
    }
}

TEST_F(BagBaseTest, CountsSumEveryCellOfTheId) {
    Fill({{"旧木刀", 1}, {"石", 5}, {"旧木刀", 2}});
    EXPECT_EQ(Bag().GetCount("旧木刀"), 3);
    EXPECT_EQ(Bag().GetCount("石"), 5);
    EXPECT_EQ(Bag().GetCount("骨"), 0);
    EXPECT_EQ(Bag().GetAllItem()[1].GetCount(), 5);
}

// A count of 0 is listed and -1 is not. 金 is left out with one error per call, hence two after two
// calls.
TEST_F(BagBaseTest, CellsByTagSkipNegativeCountsAndIdsTheTableLacks) {
    Fill({{"旧木刀", 1}, {"骨", -1}, {"石", 0}, {"金", 3}, {"骨", 2}});
    const auto texts = [](const std::vector<CellData>& cells) {
        Texts out;
        for (const auto& c : cells) out.push_back(c.itemId + ":" + std::to_string(c.count));
        return out;
    };
    EXPECT_EQ(texts(Bag().GetAllItemByTag("材料")), (Texts{"石:0", "骨:2"}));
    EXPECT_EQ(texts(Bag().GetAllItemByTag("all")), (Texts{"旧木刀:1", "石:0", "骨:2"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "不存在的物品id金"), 2u);
    Bag().GetAllItemByTag("all")[0].count = 9;
    EXPECT_EQ(Bag().GetCount("旧木刀"), 1) << "the cells by tag are copies";
    Bag().GetAllItem()[0].count = 9;
    EXPECT_EQ(Bag().GetCount("旧木刀"), 9) << "the whole list is the bag's own";
}

// A tag is compared whole and with its case, so neither a part of 武器 nor All matches.
TEST_F(BagBaseTest, TagsMatchExactlyAndAllMatchesEveryItem) {
    auto plain = gm->bagSystem->GetItemConfigById("无标签");
    auto sword = gm->bagSystem->GetItemConfigById("旧木刀");
    EXPECT_TRUE(plain->IsThisTag("all"));
    EXPECT_FALSE(plain->IsThisTag(""));
    EXPECT_FALSE(plain->IsThisTag("装备"));
    EXPECT_TRUE(sword->IsThisTag("武器"));
    EXPECT_FALSE(sword->IsThisTag("武"));
    EXPECT_FALSE(sword->IsThisTag("All"));
}

// 骨刀 needs 3 骨 and 1 石, and split cells add up, 1 + 2. An item with an empty recipe or none cannot
// be crafted.
TEST_F(BagBaseTest, AnItemCanBeCraftedWhenTheBagHoldsEveryPart) {
    const struct {
        const char* item;
        std::vector<CellData> cells;
        bool can;
    } cases[] = {
        {"骨刀", {{"骨", 3}, {"石", 1}}, true},
        {"骨刀", {{"骨", 1}, {"石", 1}, {"骨", 2}}, true},
        {"骨刀", {{"骨", 2}, {"石", 1}}, false},
        {"骨刀", {{"骨", 3}}, false},
        {"空方", {}, false},
        {"旧木刀", {{"骨", 9}, {"石", 9}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item + std::to_string(c.cells.size()));
        Fill(c.cells);
        EXPECT_EQ(gm->bagSystem->GetItemConfigById(c.item)->canCreat(), c.can);
    }
    // Holding the row keeps it alive after the bag system is gone.
    auto bladeRow = gm->bagSystem->GetItemConfigById("骨刀");
    gm->bagSystem.reset();
    EXPECT_FALSE(bladeRow->canCreat()) << "without a bag nothing is held";
}

TEST_F(BagBaseTest, TheDescriptionListsEachCommandAsWrittenThenTheText) {
    Language(R"([{"key": "damage", "cn": "攻击力"}, {"key": "moveSpeed", "cn": "移速"},
                 {"key": "ItemName_刀", "cn": "好刀"}, {"key": "ItemDesc_刀", "cn": "一把刀"}])");
    BagItemConfig blade;
    blade.id = "刀";
    EXPECT_EQ(blade.GetDescWithValue(), "一把刀");
    // Spaces are dropped, * is shown as ×, and the operand keeps its sign, so + with -1 reads +-1.
    blade.SetValueStr("damage+5\ndamage*1.5\ndamage = 4\ndamage-2\nmoveSpeed+-1\nmoveSpeed-0", *value);
    EXPECT_EQ(blade.GetDescWithValue(), "攻击力+5\n攻击力×1.5\n攻击力=4\n攻击力-2\n移速+-1\n移速-0\n一把刀");
    EXPECT_EQ(blade.GetName(), "好刀");
    blade.SetValueStr("", *value);
    EXPECT_TRUE(blade.valueChangeCommands.empty()) << "a new text replaces the commands";
}

}  // namespace
