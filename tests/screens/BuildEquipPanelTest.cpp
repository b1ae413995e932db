// The crafting panel over the save-point panel: its views, the recipes, and crafting under the fade.
#include "engine/assets/AssetRegistry.h"
#include "tests/screens/SavePointFixture.h"

using namespace savepointtest;
using game::BuildEquipPanel;
using game::GameState;
using game::SaveBuildPanel;

namespace {

constexpr const char* kCraftButton = "contentForTween/buttonParent/buildEquipButton";
constexpr const char* kTypes = "contentForTween/typeGroup/";
constexpr const char* kRecipes = "contentForTween/equipListGroup/list/";
constexpr const char* kCreat = "contentForTween/equipCreatGroup/creatButton";

class BuildEquipPanelTest : public SavePointTest {
protected:
    // The save-point panel with the crafting panel open over it.
    BuildEquipPanel& OpenCrafting() {
        savePanel = &UseSavePoint("初始之地");
        TapAndSettle(*savePanel, kCraftButton);
        BuildEquipPanel* panel = Crafting();
        EXPECT_TRUE(panel && panel->IsOpen());
        return *panel;
    }
    // The recipe detail of `item` under `type`.
    BuildEquipPanel& OpenDetail(const std::string& type, const std::string& item) {
        BuildEquipPanel& panel = OpenCrafting();
        TapAndSettle(panel, kTypes + type);
        TapAndSettle(panel, kRecipes + item);
        EXPECT_EQ(panel.panelState, 3);
        return panel;
    }
    // The shown recipe rows' item ids.
    std::vector<std::string> RecipeRows(const BuildEquipPanel& panel) const {
        std::vector<std::string> ids;
        for (const auto& row : panel.equipList)
            if (row && row->gameObject().activeSelf()) ids.push_back(row->gameObject().name());
        return ids;
    }
    // The shown material rows: count text and whether the day icon shows.
    std::vector<std::pair<std::string, bool>> MaterialRows(const BuildEquipPanel& panel) const {
        std::vector<std::pair<std::string, bool>> rows;
        for (const auto& row : panel.creatPartsUI)
            if (row && row->gameObject().activeSelf())
                rows.emplace_back(row->tmps[0]->text, row->image[1]->sprite == panel.dayIcon);
        return rows;
    }

    SaveBuildPanel* savePanel = nullptr;
};

// Crafting the bone knife from three bones: the bones go at once, the knife comes under the cover,
// the panel steps back to the type list with its red point off, and backing out refreshes the
// save-point panel's marker.
TEST_F(BuildEquipPanelTest, CraftingTakesTheMaterialsAtOnceAndGivesTheItemUnderTheCover) {
    fade->frames = 6;
    bag->AddItem("兽骨", 3);
    BuildEquipPanel& panel = OpenCrafting();
    EXPECT_TRUE(savePanel->canCreatWeaponTag->activeSelf());
    EXPECT_EQ(panel.panelState, 1);
    EXPECT_TRUE(panel.wuqiRedPoint->activeSelf());
    EXPECT_FALSE(panel.fangjuRedPoint->activeSelf());
    EXPECT_FALSE(panel.shipinRedPoint->activeSelf()) << "an empty recipe is never craftable";

    TapAndSettle(panel, std::string(kTypes) + "wuqiButton");
    EXPECT_EQ(RecipeRows(panel), std::vector<std::string>{"骨刀"}) << "the owned wooden knife is left out";
    EXPECT_TRUE(panel.equipList[0]->gameObjects[0]->activeSelf());
    TapAndSettle(panel, std::string(kRecipes) + "骨刀");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "点击骨刀"));
    EXPECT_EQ(MaterialRows(panel), (std::vector<std::pair<std::string, bool>>{{"3/3", false}}));
    ASSERT_TRUE(panel.creatButton->interactable);

    Tap(panel, kCreat);
    EXPECT_EQ(bag->GetCount("兽骨"), 0) << "the materials go before the fade";
    EXPECT_EQ(bag->GetCount("骨刀"), 0);
    Frames(6);
    EXPECT_EQ(Take(), std::vector<std::string>{"cover"});
    EXPECT_EQ(bag->GetCount("骨刀"), 1);
    EXPECT_TRUE(panel.creatItemAudio.IsPlaying());
    EXPECT_EQ(panel.panelState, 1);
    Seconds(1);
    EXPECT_FALSE(panel.wuqiRedPoint->activeSelf());
    Frames(6);
    EXPECT_EQ(Take(), std::vector<std::string>{"uncover"});

    const Handle<BuildEquipPanel> live(&panel);
    PressBack();
    EXPECT_FALSE(live);
    EXPECT_TRUE(savePanel->IsOpen());
    EXPECT_FALSE(savePanel->canCreatWeaponTag->activeSelf());
    EXPECT_EQ(gm->currentGameState, GameState::Pause) << "the save-point panel keeps the game paused";
}

TEST_F(BuildEquipPanelTest, CraftingAgainWhileACraftWaitsForItsCoverIsRefused) {
    fade->frames = 6;
    bag->AddItem("兽骨", 6);
    BuildEquipPanel& panel = OpenDetail("wuqiButton", "骨刀");
    Tap(panel, kCreat);
    Tap(panel, kCreat);
    panel.OnClickCreat();
    PressBack();  // refused too: the craft steps back by itself
    Seconds(1);
    EXPECT_EQ(bag->GetCount("兽骨"), 3);
    EXPECT_EQ(bag->GetCount("骨刀"), 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"cover", "uncover"}));
    EXPECT_EQ(panel.panelState, 1);
    EXPECT_TRUE(panel.IsOpen());
}

// Too few materials: the short count shows in red and the craft button stays off. An empty recipe is
// listed with its marker off, shows no material, and its craft button does nothing.
TEST_F(BuildEquipPanelTest, TooFewMaterialsOrAnEmptyRecipeCraftNothing) {
    Assets::Register<Sprite>("Sprites/白天的石林", std::make_shared<Sprite>());
    bag->AddItem("日光石", 2);
    BuildEquipPanel& panel = OpenDetail("fangjuButton", "石甲");
    EXPECT_EQ(MaterialRows(panel), (std::vector<std::pair<std::string, bool>>{
                                       {"2/2", true}, {"<color=#ff0000>0</color>/1", false}}));
    EXPECT_TRUE(panel.creatPartsUI[0]->image[0]->enabled()) << "the drop place's picture arrived";
    EXPECT_FALSE(panel.creatPartsUI[1]->image[0]->enabled()) << "no picture for this drop place";
    EXPECT_FALSE(panel.creatButton->interactable);
    Tap(panel, kCreat);
    panel.OnClickCreat();
    EXPECT_EQ(bag->GetCount("日光石"), 2);

    PressBack();
    PressBack();
    ASSERT_EQ(panel.panelState, 1);
    TapAndSettle(panel, std::string(kTypes) + "shipinButton");
    EXPECT_EQ(RecipeRows(panel), std::vector<std::string>{"空配方"});
    EXPECT_FALSE(panel.equipList[0]->gameObjects[0]->activeSelf());
    TapAndSettle(panel, std::string(kRecipes) + "空配方");
    EXPECT_TRUE(MaterialRows(panel).empty());
    EXPECT_TRUE(panel.creatButton->interactable);
    Tap(panel, kCreat);
    Seconds(2);
    EXPECT_EQ(bag->GetCount("空配方"), 0);
    EXPECT_TRUE(Take().empty()) << "no fade";
}

// Back from the detail rebuilds the recipe list of the same tag, then the type list, then the panel
// closes; the views end where the animations take them.
TEST_F(BuildEquipPanelTest, BackStepsFromTheDetailToTheListToTheTypesAndCloses) {
    bag->AddItem("兽骨", 1);
    BuildEquipPanel& panel = OpenDetail("wuqiButton", "骨刀");
    EXPECT_FALSE(panel.equipListGroup->gameObject().activeSelf());
    bag->AddItem("兽骨", 2);  // enough now: the rebuilt list marks it

    PressBack();
    EXPECT_EQ(panel.panelState, 2);
    EXPECT_EQ(panel.currentSelectType, "武器");
    EXPECT_FALSE(panel.equipCreatGroup->gameObject().activeSelf());
    EXPECT_TRUE(panel.equipListGroup->gameObject().activeSelf());
    EXPECT_EQ(RecipeRows(panel), std::vector<std::string>{"骨刀"});
    EXPECT_TRUE(panel.equipList[0]->gameObjects[0]->activeSelf());

    PressBack();
    EXPECT_EQ(panel.panelState, 1);
    EXPECT_FALSE(panel.equipListGroup->gameObject().activeSelf());
    EXPECT_EQ(panel.typeGroup->alpha(), 1);
    EXPECT_TRUE(panel.wuqiRedPoint->activeSelf());

    const Handle<BuildEquipPanel> live(&panel);
    PressBack();
    EXPECT_FALSE(live);
    EXPECT_TRUE(savePanel->canCreatWeaponTag->activeSelf());
}

}  // namespace
