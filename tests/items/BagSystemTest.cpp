#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "tests/items/BagFixture.h"

using namespace game;
using engine::LogLevel;
using Texts = std::vector<std::string>;

namespace {

// Starts nothing by itself, so a test chooses its table and the moment of the first run.
class BagSystemTest : public bagtest::BagTest {};

// On a first run three items go into Bag, each is requested for its own slot, and both records are
// stored with the kit marked as still to be worn.
TEST_F(BagSystemTest, FirstRunMakesTheBagWithTheStartingItemsAndAsksToWearThem) {
    BagSystem& bags = Start();
    EXPECT_EQ(CellTexts(Bag()), (Texts{"旧卫衣:1", "旧木刀:1", "旧戒指:1"}));
    EXPECT_EQ(wearer.requests,
              (std::vector<std::pair<std::string, EquipCellType>>{{"旧卫衣", EquipCellType::Armour},
                                                                  {"旧木刀", EquipCellType::Weapon},
                                                                  {"旧戒指", EquipCellType::Accessory1}}));
    EXPECT_EQ(bags.saveData.containerKeys, (std::vector<std::string>{"Bag"}));
    // Whole texts are compared, so the order of the members counts as well as their values.
    EXPECT_EQ(SaveManager::Load("Item", "SystemSave").dump(),
              R"({"containerKeys":["Bag"],"uuidIndex":0,"itemInActorDic":{},"startingKitToWear":true})");
    EXPECT_EQ(SaveManager::Load("Item", "Bag").dump(),
              R"({"itemList":[{"itemId":"旧卫衣","count":1},{"itemId":"旧木刀","count":1},)"
              R"({"itemId":"旧戒指","count":1}]})");
    // The note that the kit is still to be worn goes once every request is over.
    ASSERT_EQ(wearer.unsettled.size(), 3u);
    // Two finished requests out of three leave the note in place; the third clears it, and the
    // change is stored.
    wearer.unsettled[0]();
    wearer.unsettled[1]();
    EXPECT_TRUE(SaveManager::Load("Item", "SystemSave").at("startingKitToWear").get<bool>());
    wearer.unsettled[2]();
    EXPECT_FALSE(SaveManager::Load("Item", "SystemSave").at("startingKitToWear").get<bool>());
}

// A run that ends before the kit is worn leaves the note, so the next start asks for the kit again,
// and again until its requests are over; it never hands out the items twice.
TEST_F(BagSystemTest, AKitNotYetWornIsAskedForAgainAtTheNextStart) {
    Start();
    wearer.unsettled[0]();  // one piece worn, then the run ends
    const std::vector<std::pair<std::string, EquipCellType>> kit{{"旧卫衣", EquipCellType::Armour},
                                                                 {"旧木刀", EquipCellType::Weapon},
                                                                 {"旧戒指", EquipCellType::Accessory1}};
    for (int run = 0; run < 2; ++run) {
        // Restart() clears the requests but not the callbacks, so those of the ended run are
        // dropped here; otherwise SettleAll() would call them along with the new ones.
        wearer.unsettled.clear();
        Restart();
        EXPECT_EQ(wearer.requests, kit) << run;
        EXPECT_EQ(CellTexts(Bag()), (Texts{"旧卫衣:1", "旧木刀:1", "旧戒指:1"}));
    }
    wearer.SettleAll();
    Restart();
    EXPECT_TRUE(wearer.requests.empty());
}

TEST_F(BagSystemTest, ALaterRunLoadsEveryContainerAndHandsOutNothing) {
    Start();
    // An unfinished kit would be asked for again after the restart, and the check for no requests
    // would fail.
    wearer.SettleAll();
    Bag().AddItem("骨", 2);
    BagBase* chest = gm->bagSystem->AddContainer("Chest");
    chest->AddItem("石", 1);

    BagSystem& bags = Restart();
    EXPECT_EQ(CellTexts(Bag()), (Texts{"旧卫衣:1", "旧木刀:1", "旧戒指:1", "骨:2"}));
    ASSERT_TRUE(bags.GetContainer("Chest"));
    EXPECT_EQ(CellTexts(*bags.GetContainer("Chest")), (Texts{"石:1"}));
    EXPECT_EQ(bags.saveData.containerKeys, (std::vector<std::string>{"Bag", "Chest"}));
    EXPECT_TRUE(wearer.requests.empty());
    EXPECT_EQ(bags.GetContainer("Cupboard"), nullptr);
}

// A second AddContainer for the same key logs an error and returns the existing container. A key
// repeated in the stored list is logged and dropped, keeping its first position.
TEST_F(BagSystemTest, AContainerIsMadeOnceAndAKeyListedTwiceLoadsOnce) {
    BagSystem& bags = Start();
    BagBase* bag = &Bag();
    EXPECT_EQ(bags.AddContainer("Bag"), bag);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Bag\" exists already"));
    EXPECT_EQ(bags.saveData.containerKeys, (std::vector<std::string>{"Bag"}));

    // This record has no startingKitToWear, which counts as nothing left to wear, so the restart
    // makes no requests.
    SaveManager::Save("Item", "SystemSave", Json::parse(R"({"containerKeys":["Bag","Chest","Bag"]})"));
    BagSystem& again = Restart();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Bag\" is listed twice"));
    EXPECT_EQ(again.saveData.containerKeys, (std::vector<std::string>{"Bag", "Chest"}));
    EXPECT_EQ(CellTexts(Bag()), (Texts{"旧卫衣:1", "旧木刀:1", "旧戒指:1"}));
    EXPECT_TRUE(wearer.requests.empty());
}

// The counter starts at 0 and is raised before use, giving 1 and 2. It is stored with the system,
// so the next run goes on with 3 and repeats no id.
TEST_F(BagSystemTest, MadeUpIdsCountOnAndPersist) {
    Start();
    EXPECT_EQ(gm->bagSystem->GetAndAddUUId(), "1");
    EXPECT_EQ(gm->bagSystem->GetAndAddUUId(), "2");
    EXPECT_EQ(Restart().GetAndAddUUId(), "3");
}

// Members are applied in the order they are written. A tag text is split at commas and replaces
// the tags, keeping empty pieces and spaces, so "x,,y " gives three tags. In row c itemTags comes
// after tag and wins. An unknown member is ignored.
TEST_F(BagSystemTest, ARowTakesEveryMemberInTheRowsOrder) {
    BagSystem& bags = Start(R"([
        {"id": "a", "price": 7, "canSell": true, "dropFromIcon": "drop", "dropTime": true, "itemType": 1,
         "valueStr": "damage+5\n\nmoveSpeed*2", "itemTags": ["old"], "tag": "x,,y ", "prefabPath": "tool",
         "buildItem": {"z": 2, "b": 1}, "iconPath": "icon", "overlayCount": true, "unknown": 1},
        {"id": "b", "itemTags": ["kept"], "tag": "", "buildItem": null},
        {"id": "c", "tag": "first", "itemTags": ["last"], "buildItem": {}}
    ])");
    auto a = bags.GetItemConfigById("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->price, 7);
    EXPECT_TRUE(a->canSell);
    EXPECT_EQ(a->dropFromIcon, "drop");
    EXPECT_TRUE(a->dropTime);
    EXPECT_EQ(a->itemType, ItemType::eqiup);
    // The blank line between the two commands is skipped.
    ASSERT_EQ(a->valueChangeCommands.size(), 2u);
    EXPECT_EQ(a->valueChangeCommands[1].valueName, "moveSpeed");
    EXPECT_EQ(a->valueChangeCommands[1].type, ValueChangeType::multi);
    EXPECT_EQ(a->itemTags, (std::vector<std::string>{"x", "", "y "}));
    EXPECT_EQ(a->prefabPath, "tool");
    ASSERT_TRUE(a->buildItem);
    EXPECT_EQ(*a->buildItem, (BagItemConfig::BuildRecipe{{"z", 2}, {"b", 1}})) << "the table's order";
    EXPECT_EQ(a->iconPath, "icon");
    EXPECT_TRUE(a->overlayCount);

    auto b = bags.GetItemConfigById("b");
    EXPECT_EQ(b->itemTags, (std::vector<std::string>{"kept"})) << "an empty tag text leaves the tags";
    // A null leaves the row without a recipe, unlike the empty object in row c.
    EXPECT_FALSE(b->buildItem);
    EXPECT_EQ(b->itemType, ItemType::consumables);
    EXPECT_FALSE(b->overlayCount);
    auto c = bags.GetItemConfigById("c");
    EXPECT_EQ(c->itemTags, (std::vector<std::string>{"last"}));
    ASSERT_TRUE(c->buildItem);
    EXPECT_TRUE(c->buildItem->empty()) << "an empty recipe is still a recipe";
}

// A broken table ends the start in an AssetError. Rows are counted from 0 and named by their id
// where they have one. The table is read before anything is stored, so a failed start leaves no
// record that the next one could take for an earlier run.
TEST_F(BagSystemTest, ATableThatCannotBeReadStopsTheStartWithTheRowNamed) {
    // 99999999999 is a number but too large for price, and is refused rather than cut. An id that
    // is not text is shown as written, (7).
    const struct {
        const char* table;
        const char* logged;
    } cases[] = {
        {"[{\"id\": \"a\"", "cannot be read"},  // cut
        {"", "cannot be read: [json.exception.parse_error.101]"},
        {"\x89PNG\r\n\x1a\n\x7f garbage", "cannot be read: [json.exception.parse_error.101]"},
        {"[{\"id\": \"\xff\"}]", "cannot be read: [json.exception.parse_error.101]"},  // not UTF-8
        {"null", "expected an array of rows, found null"},
        {"[null]", "row 0 (no id) cannot be read"},
        {R"([{"id": 7}])", R"(row 0 (7) cannot be read: member "id")"},
        {R"([{"id": "a", "price": 99999999999}])", R"(row 0 ("a") cannot be read: member "price")"},
        {R"([{"id": "a", "itemTags": "one"}])", R"(row 0 ("a") cannot be read: member "itemTags")"},
        {R"({"id": "a"})", "expected an array of rows, found an object"},
        {R"([{"id": "a"}, 3])", "row 1 (no id)"},
        {R"([{"id": "a", "price": "ten"}])", R"(row 0 ("a") cannot be read: member "price")"},
        {R"([{"id": "a", "buildItem": {"b": true}}])", R"(row 0 ("a") cannot be read: member "buildItem)"},
        {R"([{"id": "a"}, {"id": "b", "valueStr": "damage+1\nnoSuchStat+1"}])",
         R"(row 1 ("b") cannot be read)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // Stays empty when nothing is thrown, so the search below fails in that case too.
        std::string what;
        try {
            Start(c.table);
        } catch (const engine::AssetError& e) {
            what = e.what();
        }
        EXPECT_NE(what.find(c.logged), std::string::npos) << what;
        EXPECT_EQ(SaveManager::Load("Item", "SystemSave"), nullptr) << "nothing was saved";
    }
}

// A null table does not throw, unlike an unreadable one; the start goes on without rows. All three
// starting ids begin with 旧, so one search text counts their errors.
TEST_F(BagSystemTest, WithoutATableEveryIdIsUnknownAndTheBagStartsEmpty) {
    BagSystem& bags = StartWith(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no table asset"));
    EXPECT_TRUE(CellTexts(Bag()).empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "不存在的物品id旧"), 6u) << "three additions, three equips";
    EXPECT_TRUE(wearer.requests.empty());
    EXPECT_TRUE(bags.GetAllConfigByTag("all").empty());
}

// Row 2 is the third row; its price of 2 is discarded and two rows remain.
TEST_F(BagSystemTest, ADuplicateIdKeepsTheFirstRow) {
    BagSystem& bags = Start(R"([{"id": "a", "price": 1}, {"id": "b"}, {"id": "a", "price": 2}])");
    EXPECT_TRUE(log.Contains(LogLevel::Error, R"(row 2: the id "a" is already in the table)"));
    EXPECT_EQ(bags.GetItemConfigById("a")->price, 1);
    EXPECT_EQ(bags.GetAllConfigByTag("all").size(), 2u);
}

// Results come in table order. The tag all gives the eight rows, 无标签 included, while an empty tag
// matches none.
TEST_F(BagSystemTest, LookupsByIdTagAndType) {
    BagSystem& bags = Start();
    log.Clear();
    EXPECT_EQ(bags.GetItemConfigById("金"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"不存在的物品id金"}));

    const auto ids = [](const std::vector<std::shared_ptr<const BagItemConfig>>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r->id);
        return out;
    };
    EXPECT_EQ(ids(bags.GetAllConfigByTag("材料")), (std::vector<std::string>{"骨", "石"}));
    EXPECT_EQ(ids(bags.GetAllConfigByTag("武器")), (std::vector<std::string>{"旧木刀", "骨刀"}));
    EXPECT_EQ(bags.GetAllConfigByTag("all").size(), 8u);
    EXPECT_TRUE(bags.GetAllConfigByTag("").empty());

    Language(R"([{"key": "ItemType_consumables", "cn": "消耗品"}, {"key": "ItemType_eqiup", "cn": "装备"},
                 {"key": "ItemType_all", "cn": "全部"}])");
    EXPECT_EQ(BagSystem::GetItemTypeName(ItemType::consumables), "消耗品");
    EXPECT_EQ(BagSystem::GetItemTypeName(ItemType::eqiup), "装备");
    EXPECT_EQ(BagSystem::GetItemTypeName(ItemType::all), "全部");
    // A value outside the enumeration falls back to its number.
    EXPECT_EQ(BagSystem::GetItemTypeName(static_cast<ItemType>(7)), "7");
}

// Saved names are matched whole: 武器 is a tag and no slot name, and a slot's number is not
// accepted. An unknown slot gives an empty name, an unknown name gives no slot.
TEST_F(BagSystemTest, SlotsReadAndWriteTheirSavedNames) {
    for (const auto& [slot, name] :
         {std::pair{EquipCellType::Weapon, "武器槽"}, std::pair{EquipCellType::Armour, "盔甲槽"},
          std::pair{EquipCellType::Accessory1, "饰品1"}}) {
        EXPECT_EQ(EquipCellTypeName(slot), name);
        EXPECT_EQ(EquipCellTypeFromName(name), slot);
    }
    EXPECT_EQ(EquipCellTypeName(static_cast<EquipCellType>(3)), "");
    EXPECT_EQ(EquipCellTypeFromName("武器"), std::nullopt);
    EXPECT_EQ(EquipCellTypeFromName("2"), std::nullopt);
}

// The table the game ships: it reads against the player's stats, holds the items the level needs and
// names every one in the language table.
TEST_F(BagSystemTest, TheShippedTableReadsAndEveryItemHasItsTexts) {
    gm->usefulAssets.langAsset = engine::Assets::LoadText("Lang/Mutilang.json");
    Mutilang::Init();
    gm->usefulAssets.bagItemMap = engine::Assets::LoadText("Item/bagItemMap.json");
    ASSERT_TRUE(gm->usefulAssets.bagItemMap);
    BagSystem& bags = StartWith(gm->usefulAssets.bagItemMap.get());
    // The message is built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
    EXPECT_EQ(wearer.requests.size(), 3u);

    for (const auto& [id, slotTag] :
         {std::pair{"旧卫衣", "防具"}, std::pair{"旧木刀", "武器"}, std::pair{"旧戒指", "饰品"}}) {
        auto row = bags.GetItemConfigById(id);
        ASSERT_TRUE(row) << id;
        EXPECT_TRUE(row->IsThisTag("装备") && row->IsThisTag(slotTag)) << id;
        EXPECT_FALSE(row->prefabPath.empty()) << id;
    }
    for (const char* id : {"西侧钥匙", "东侧钥匙", "最终钥匙", "火种"})
        EXPECT_TRUE(bags.GetItemConfigById(id)) << id;
    EXPECT_FALSE(bags.GetAllConfigByTag("材料").empty());

    std::set<std::string> slotsWithRecipes;
    for (const auto& row : bags.GetAllConfigByTag("all")) {
        SCOPED_TRACE(row->id);
        EXPECT_TRUE(Mutilang::HaveKey("ItemName_" + row->id));
        EXPECT_TRUE(Mutilang::HaveKey("ItemDesc_" + row->id));
        // Descriptions show a stat by the text for its name, so each changed stat needs a key.
        for (const auto& cmd : row->valueChangeCommands)
            EXPECT_TRUE(Mutilang::HaveKey(cmd.valueName)) << cmd.valueName;
        // The tag and the type have to agree in both directions.
        EXPECT_EQ(row->IsThisTag("装备"), row->itemType == ItemType::eqiup);
        if (!row->buildItem) continue;
        for (const char* slotTag : {"武器", "防具", "饰品"})
            if (row->IsThisTag(slotTag)) slotsWithRecipes.insert(slotTag);
        // A part missing from the table could never be collected, and an amount of 0 would ask for
        // nothing.
        for (const auto& [part, need] : *row->buildItem) {
            EXPECT_TRUE(bags.GetItemConfigById(part)) << part;
            EXPECT_GT(need, 0) << part;
        }
    }
    EXPECT_EQ(slotsWithRecipes.size(), 3u) << "something to craft for every slot";
}

}  // namespace
