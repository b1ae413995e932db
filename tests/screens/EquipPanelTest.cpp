// The equipment panel through real frames: the slots with what the player wears, the list of fitting
// bag items per slot, equipping by pointer and by gamepad, a second choice while the first tool still
// loads, the panel gone before its tool arrives, and Escape stepping back from the list.
#include <gtest/gtest.h>

#include "tests/screens/BagScreensFixture.h"

using namespace bagscreens;

namespace {

class EquipPanelTest : public BagScreensTest {
protected:
    EquipPanel& OpenSettled() {
        EquipPanel& panel = OpenEquip();
        Seconds(0.65f);
        return panel;
    }
    // The list's rows on show, as their item ids.
    static Texts Rows(const EquipPanel& panel) {
        Texts out;
        for (const auto& row : panel.equipUiItems)
            if (row && row->gameObject().activeSelf()) out.push_back(row->itemIcons[0]->itemConfig->id);
        return out;
    }
    static std::string SlotName(const EquipPanel& panel, std::size_t i) {
        return panel.currentEquipIcons[i]->nameText->text;
    }
    std::string Worn(EquipCellType slot) const {
        const game::ToolObject* tool = player->GetEquipOnPlayerEquiping(slot);
        return tool ? tool->toolConfig->id : "";
    }
    // Opens the list of slot `i` by a tap on its button and lets it slide in.
    void OpenList(EquipPanel& panel, std::size_t i) {
        TapOn(*panel.currentEquipIcons[i]);
        Seconds(EquipPanel::kListInTime);
    }
};

TEST_F(EquipPanelTest, SlotsShowWhatIsWornAndAnEmptiedSlotShowsNothingWorn) {
    EquipPanel& panel = OpenSettled();
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
    EXPECT_EQ(SlotName(panel, 0), "ItemName_旧木刀");
    EXPECT_EQ(SlotName(panel, 1), "ItemName_旧卫衣");
    EXPECT_EQ(SlotName(panel, 2), "ItemName_旧戒指");
    EXPECT_TRUE(panel.currentEquipIcons[0]->image->enabled());
    EXPECT_FLOAT_EQ(panel.buttonCg->alpha(), 1);
    EXPECT_FALSE(panel.equipListTrans->gameObject().activeSelf());

    player->RemoveEquip(EquipCellType::Accessory1);
    EXPECT_EQ(SlotName(panel, 2), "未装备");
    EXPECT_FALSE(panel.currentEquipIcons[2]->image->enabled());
    EXPECT_EQ(SlotName(panel, 0), "ItemName_旧木刀");
}

TEST_F(EquipPanelTest, EachSlotListsTheBagItemsWithItsTagInBagOrder) {
    Bag().AddItem("骨刀", 1);
    Bag().AddItem("苹果", 1);
    struct Case {
        EquipCellType slot;
        Texts rows;
    };
    const Case cases[] = {
        {EquipCellType::Weapon, {"旧木刀", "骨刀"}},
        {EquipCellType::Armour, {"旧卫衣"}},
        {EquipCellType::Accessory1, {"旧戒指"}},
        {static_cast<EquipCellType>(7), {}},  // no slot, no tag
    };
    EquipPanel& panel = OpenSettled();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.slot));
        panel.OnClickEquip(c.slot);
        EXPECT_TRUE(panel.equipListIsShowing);
        EXPECT_TRUE(panel.equipListTrans->gameObject().activeSelf());
        EXPECT_EQ(Rows(panel), c.rows);
        EXPECT_TRUE(panel.eqiupAnim->GetBool(EquipPanel::kMoveLeft));
        panel.CloseEquipList();
        Seconds(EquipPanel::kListOutTime);
        EXPECT_FALSE(panel.equipListTrans->gameObject().activeSelf());
        EXPECT_FALSE(panel.eqiupAnim->GetBool(EquipPanel::kMoveLeft));
    }
    panel.OnClickEquip(EquipCellType::Weapon);
    EXPECT_EQ(panel.equipUiItems[1]->tmps[0]->text, "damage+20\nItemDesc_骨刀")
        << "values, then the description";
}

TEST_F(EquipPanelTest, ChoosingARowWearsTheItemClosesTheListAndKeepsItInTheBag) {
    Bag().AddItem("骨刀", 1);
    EquipPanel& panel = OpenSettled();
    const float home = panel.buttonParent->transform().localPosition().x;
    OpenList(panel, 0);
    EXPECT_NEAR(panel.buttonParent->transform().localPosition().x, home - 1000, 0.01f)
        << "the slots moved away";
    EXPECT_FLOAT_EQ(panel.equipListTrans->anchoredPosition().x, EquipPanel::kListInX);
    ASSERT_EQ(Rows(panel), (Texts{"旧木刀", "骨刀"}));

    TapOn(*panel.equipUiItems[1]->button);
    EXPECT_TRUE(panel.equipListIsShowing) << "open until the tool is worn";
    Frame();
    EXPECT_EQ(Worn(EquipCellType::Weapon), "骨刀");
    EXPECT_FALSE(panel.equipListIsShowing);
    EXPECT_EQ(SlotName(panel, 0), "ItemName_骨刀");
    EXPECT_EQ(Bag().GetCount("骨刀"), 1);
    const auto record = Stored();
    const std::string* stored = record->equips.Find("武器槽");
    EXPECT_EQ(stored ? *stored : "", "骨刀");
    Seconds(EquipPanel::kListOutTime);
    EXPECT_FALSE(panel.equipListTrans->gameObject().activeSelf());
    EXPECT_NEAR(panel.buttonParent->transform().localPosition().x, home, 0.01f);
    EXPECT_EQ(Selected(), ButtonOf(*panel.currentEquipIcons[0])) << "back on the slot it came from";
    EXPECT_EQ(gm->currentGameState, GameState::Pause);

    // By keyboard or gamepad: a slot opens its list on the first row, back returns to the slot, and
    // a submit on a row wears it.
    Navigate({1, 0});
    Submit();
    Seconds(EquipPanel::kListInTime);
    EXPECT_EQ(Rows(panel), Texts{"旧卫衣"});
    EXPECT_EQ(Selected(), &panel.equipUiItems[0]->button->gameObject());
    PressEscape();
    Seconds(EquipPanel::kListOutTime);
    EXPECT_EQ(Selected(), ButtonOf(*panel.currentEquipIcons[1]));
    Navigate({-1, 0});
    Submit();
    Seconds(EquipPanel::kListInTime);
    Navigate({0, -1});
    EXPECT_EQ(Selected(), &panel.equipUiItems[1]->button->gameObject());
    Navigate({0, 1});
    Submit();
    Frame();
    EXPECT_EQ(Worn(EquipCellType::Weapon), "旧木刀");
    EXPECT_FALSE(panel.equipListIsShowing);
}

TEST_F(EquipPanelTest, OnlyTheLastChoiceIsWornAndAToolArrivingAfterThePanelIsGoneIsStillWorn) {
    Bag().AddItem("骨刀", 1);
    EquipPanel& panel = OpenSettled();
    OpenList(panel, 0);
    Assets::SetLoadFrames("Tool/骨刀", 6);
    TapOn(*panel.equipUiItems[1]->button);  // 骨刀, slow
    TapOn(*panel.equipUiItems[0]->button);  // then 旧木刀 again, before 骨刀 has arrived
    Frame();
    EXPECT_EQ(Worn(EquipCellType::Weapon), "旧木刀");
    EXPECT_FALSE(panel.equipListIsShowing);
    Frames(8);
    EXPECT_EQ(Worn(EquipCellType::Weapon), "旧木刀") << "the earlier choice never arrives";
    EXPECT_EQ(ToolCount(), 3u);

    // Back and close while the tool still loads.
    OpenList(panel, 0);
    TapOn(*panel.equipUiItems[1]->button);
    const Handle<EquipPanel> live(&panel);
    PressEscape();
    PressEscape();
    Seconds(0.25f);
    ASSERT_FALSE(live);
    Frames(6);
    EXPECT_EQ(Worn(EquipCellType::Weapon), "骨刀");
    EXPECT_EQ(ToolCount(), 3u);
}

TEST_F(EquipPanelTest, EscapeClosesTheListFirstAndThenThePanel) {
    EquipPanel& panel = OpenSettled();
    OpenList(panel, 1);
    const Handle<EquipPanel> live(&panel);
    PressEscape();
    EXPECT_FALSE(panel.equipListIsShowing);
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
    Seconds(EquipPanel::kListOutTime);
    EXPECT_TRUE(live && panel.IsOpen());
    EXPECT_FALSE(panel.equipListTrans->gameObject().activeSelf());

    PressEscape();
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    Seconds(0.25f);
    EXPECT_FALSE(live);
    EXPECT_TRUE(manager->OpenPanelNames().empty());
    player->RemoveEquip(EquipCellType::Armour);  // nothing is left listening
    EXPECT_EQ(player->OnPlayerEquipChangeEvent.ListenerCount(), 0u);
}

}  // namespace
