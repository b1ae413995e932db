// The bag panel through real frames: what its tabs list and in which order, cells of unknown items,
// an empty list, redraws on bag changes, keyboard and gamepad selection, the description's icon, the
// use button, and closing.
#include <gtest/gtest.h>

#include "tests/screens/BagScreensFixture.h"

using namespace bagscreens;

namespace {

class BagPanelTest : public BagScreensTest {};

TEST_F(BagPanelTest, BagModeListsTheConsumablesInBagOrderAndLeavesOutUnknownItems) {
    Bag().AddItem("苹果", 2);
    Bag().AddItem("绷带", 1);
    // A cell of an item the table no longer has, as an older save could hold.
    Bag().saveData.itemList.insert(Bag().saveData.itemList.begin() + 4, {"幽灵草", 3});
    Bag().AddItem("药水", 1);
    Bag().AddItem("苹果", 1);  // stacks on the first cell
    log.Clear();

    BagPanel& panel = OpenBag();
    EXPECT_EQ(ListedIds(panel), (Texts{"苹果", "绷带", "药水"})) << "equipment is not listed in Bag mode";
    EXPECT_EQ(ShownCells(panel), (Texts{"ItemName_苹果 ×3", "ItemName_绷带 ×1", "ItemName_药水 ×1"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "幽灵草")) << "the unknown cell is reported";
    EXPECT_EQ(panel.mod, BagPanel::BagType::Bag);
    EXPECT_EQ(panel.fillerType, 0);
    ASSERT_EQ(panel.typeItems.size(), 1u);
    EXPECT_EQ(panel.typeItems[0]->tmps[0]->text, "ItemType_consumables");
    EXPECT_TRUE(panel.bagHeader->activeSelf());
    EXPECT_FALSE(panel.textHeader->activeSelf());
    EXPECT_EQ(gm->currentGameState, GameState::Pause);

    // The first cell is selected and described; its icon shows once loaded.
    EXPECT_EQ(Selected(), ButtonOf(*panel.itemIcons[0]));
    EXPECT_TRUE(panel.rightTrans->gameObject().activeSelf());
    EXPECT_EQ(panel.selectName->text, "ItemName_苹果");
    EXPECT_EQ(panel.selectDesc->text, "ItemDesc_苹果");
    EXPECT_EQ(panel.itemTypeTip->text, "ItemType_consumables");
    Frame();
    ASSERT_NE(panel.selectIconImage->sprite, nullptr);
    EXPECT_EQ(panel.selectIconImage->sprite->name, "苹果");
    EXPECT_TRUE(panel.selectIconImage->enabled());

    // The single tab stays chosen whichever way the tabs are stepped.
    for (int dir : {-1, 1}) {
        panel.ChangeTypeDir(dir);
        EXPECT_EQ(panel.currentSelectTypeItem, panel.typeItems[0]);
        EXPECT_EQ(ListedIds(panel).size(), 3u);
    }
}

TEST_F(BagPanelTest, SellModeListsOnlySellableItemsOfTheTypeAndTag) {
    for (const char* id : {"苹果", "药水", "绷带", "骨刀"}) Bag().AddItem(id, 1);
    struct Case {
        int type;
        const char* tag;
        Texts ids;
    };
    const Case cases[] = {
        {-1, "all", {"苹果", "绷带", "骨刀"}},
        {0, "药", {"绷带"}},
        {1, "all", {"骨刀"}},
        {1, "食物", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.tag);
        BagPanel& panel = OpenBag({BagPanel::BagType::Sell, static_cast<game::ItemType>(c.type),
                                   std::string(c.tag), std::string("卖出"), 0.5f});
        // In the bag's order; the starting equipment may not be sold.
        EXPECT_EQ(ListedIds(panel), c.ids);
        EXPECT_EQ(ShownCells(panel).size(), c.ids.size());
        EXPECT_EQ(panel.headerText->text, "卖出");
        EXPECT_TRUE(panel.textHeader->activeSelf());
        EXPECT_FALSE(panel.bagHeader->activeSelf());
        const Handle<BagPanel> live(&panel);
        panel.Close();
        Seconds(0.25f);
        ASSERT_FALSE(live);
    }
}

TEST_F(BagPanelTest, AnEmptyListSelectsNothingAndABagChangeRedrawsAndSelectsTheFirstCell) {
    BagPanel& panel = OpenBag();  // the bag holds only the starting equipment
    Seconds(0.35f);
    EXPECT_TRUE(ShownCells(panel).empty());
    EXPECT_FALSE(panel.rightTrans->gameObject().activeSelf()) << "no description";
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(panel.currentSelectConfig, nullptr);

    Bag().AddItem("药水", 2);
    EXPECT_EQ(ShownCells(panel), (Texts{"ItemName_药水 ×2"}));
    EXPECT_EQ(Selected(), ButtonOf(*panel.itemIcons[0]));
    EXPECT_EQ(panel.selectName->text, "ItemName_药水");

    // A change that keeps the first cell selected still describes it.
    Bag().AddItem("药水", 1);
    Frame();
    EXPECT_EQ(ShownCells(panel), (Texts{"ItemName_药水 ×3"}));
    EXPECT_TRUE(panel.rightTrans->gameObject().activeSelf());
    ASSERT_NE(panel.currentSelectConfig, nullptr);
    EXPECT_EQ(panel.currentSelectConfig->id, "药水");

    Bag().RemoveItemByType("药水", 3);
    Frame();
    EXPECT_TRUE(ShownCells(panel).empty());
    EXPECT_FALSE(panel.rightTrans->gameObject().activeSelf());
    EXPECT_EQ(Selected(), nullptr) << "the hidden cell gives its selection up";
    Frames(3);
    EXPECT_EQ(Selected(), nullptr) << "and the panel does not take it back";
}

TEST_F(BagPanelTest, NavigationAndPointerSelectCellsAndABagChangeGoesBackToTheFirst) {
    for (const char* id : {"苹果", "药水", "绷带"}) Bag().AddItem(id, 1);
    BagPanel& panel = OpenBag();
    Seconds(0.35f);

    Navigate({1, 0});
    EXPECT_EQ(Selected(), ButtonOf(*panel.itemIcons[1]));
    EXPECT_EQ(panel.selectName->text, "ItemName_药水");
    TapOn(*panel.itemIcons[2]);
    EXPECT_EQ(Selected(), ButtonOf(*panel.itemIcons[2]));
    EXPECT_EQ(panel.selectName->text, "ItemName_绷带");
    Navigate({-1, 0});
    EXPECT_EQ(panel.selectName->text, "ItemName_药水");

    Bag().AddItem("苹果", 4);
    EXPECT_EQ(Selected(), ButtonOf(*panel.itemIcons[0]));
    EXPECT_EQ(panel.selectName->text, "ItemName_苹果");
    EXPECT_EQ(panel.itemIcons[0]->count->text, "×5");
}

TEST_F(BagPanelTest, TheDescriptionEndsWithTheIconOfTheLastSelectedItem) {
    for (const char* id : {"苹果", "药水"}) Bag().AddItem(id, 1);
    // Which of the two icon loads finishes first.
    for (bool firstIsSlow : {true, false}) {
        SCOPED_TRACE(firstIsSlow ? "the first load is slower" : "the second load is slower");
        BagPanel& panel = OpenBag();
        Seconds(0.35f);
        Assets::SetLoadFrames("Icon/苹果", firstIsSlow ? 6 : 1);
        Assets::SetLoadFrames("Icon/药水", firstIsSlow ? 1 : 6);
        panel.OnClick(*panel.itemIcons[0]);
        panel.OnClick(*panel.itemIcons[1]);
        EXPECT_FALSE(panel.selectIconImage->enabled()) << "hidden while it loads";
        Frames(8);
        ASSERT_NE(panel.selectIconImage->sprite, nullptr);
        EXPECT_EQ(panel.selectIconImage->sprite->name, "药水");
        EXPECT_TRUE(panel.selectIconImage->enabled());

        // Closed while its icon still loads: the late icon finds nothing to show on.
        Assets::SetLoadFrames("Icon/苹果", 20);
        panel.OnClick(*panel.itemIcons[0]);
        const Handle<BagPanel> live(&panel);
        panel.Close();
        Seconds(0.25f);
        ASSERT_FALSE(live);
        Frames(20);
        EXPECT_EQ(Assets::PendingCount(), 0u);
    }
}

TEST_F(BagPanelTest, UseOpensTheEquipmentPanelOnlyForEquipment) {
    Bag().AddItem("苹果", 2);
    BagPanel& bag = OpenBag();
    Seconds(0.35f);
    TapOn(*bag.transform().Find("rightTrans/useButton")->gameObject().GetComponent<game::ButtonEx>());
    Frame();
    EXPECT_EQ(manager->OpenPanelNames(), Texts{"BagPanel"}) << "a consumable is not used up or equipped";
    EXPECT_EQ(Bag().GetCount("苹果"), 2);
    bag.Close();
    Seconds(0.25f);

    BagPanel& sell =
        OpenBag({BagPanel::BagType::Sell, game::ItemType::eqiup, std::string("all"), std::string(""), 1.0f});
    Seconds(0.35f);
    ASSERT_EQ(ListedIds(sell), Texts{});  // the starting equipment may not be sold
    Bag().AddItem("骨刀", 1);
    ASSERT_EQ(ListedIds(sell), Texts{"骨刀"});
    sell.OnClickUse();
    Frame();
    EXPECT_EQ(manager->OpenPanelNames(), (Texts{"BagPanel", "EqiupPanel"}));
}

TEST_F(BagPanelTest, EscapeSlidesThePanesOutFadesAndResumesTheGame) {
    Bag().AddItem("苹果", 1);
    BagPanel& panel = OpenBag();
    const float left = panel.leftStartPos, right = panel.rightStartPos;
    EXPECT_FLOAT_EQ(panel.leftTrans->anchoredPosition().x, left - BagPanel::kPaneSlide);
    Seconds(BagPanel::kPaneInTime);
    EXPECT_FLOAT_EQ(panel.leftTrans->anchoredPosition().x, left);
    EXPECT_FLOAT_EQ(panel.rightTrans->anchoredPosition().x, right);
    EXPECT_FLOAT_EQ(panel.canvasGroupForTween->alpha(), 1);

    const Handle<BagPanel> live(&panel);
    PressEscape();
    Seconds(0.15f);
    EXPECT_TRUE(live) << "still fading";
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
    Seconds(0.05f);
    EXPECT_FALSE(live);
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    EXPECT_TRUE(manager->OpenPanelNames().empty());

    // Nothing listens to the bag any more, and a new opening is a new panel.
    Bag().AddItem("苹果", 1);
    BagPanel& again = OpenBag();
    EXPECT_EQ(ShownCells(again), Texts{"ItemName_苹果 ×2"});
    EXPECT_FLOAT_EQ(again.leftStartPos, left);
}

}  // namespace
