// The demo level's world through the real start-up: every mechanism is in place and wired to the item
// table and the save points, the opening dialogue runs when the player walks in and leads to the
// first-switch prompt, and "火种", uncovered by night, ends the story.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "app/DemoLevel.h"
#include "app/DemoWorld.h"
#include "engine/ai/DialogueTreeOwner.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/AttackArea.h"
#include "game/actors/EnemyActor.h"
#include "game/actors/EnemyManager.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/save/SaveManager.h"
#include "game/screens/DialogueOverlay.h"
#include "game/screens/EndStory.h"
#include "game/ui/UIManager.h"
#include "game/world/BigDoor.h"
#include "game/world/CheckItemToggle.h"
#include "game/world/DayNightObj.h"
#include "game/world/Gear.h"
#include "game/world/GroundSpike.h"
#include "game/world/RotateTowardsDirection.h"
#include "game/world/SaveBuildManager.h"
#include "game/world/SunMoonToggle.h"
#include "game/world/TriggerDialogue.h"
#include "game/world/WaitFirstBrightnessSwitch.h"
#include "game/world/littleDoor.h"
#include "tests/support/TestWorld.h"

using namespace game;
using engine::LogLevel;

namespace {

class DemoWorldTest : public testsupport::EngineTest {
protected:
    DemoWorldTest() {
        app::RegisterScenes();
        EXPECT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
        Frames(2);
    }
    engine::Scene& Level() { return *engine::SceneManager::Active(); }
    // The level's components of a type, on inactive objects too.
    template <class T>
    std::vector<T*> All() {
        return Level().FindObjectsOfType<T>(true);
    }
    void Walk(engine::Vector3 to) {
        GM::ins->playerActor->playerController()->SetPosition(to);
        Frames(3);
    }
    // Steps frames until `done` holds, for at most `seconds` of real time.
    template <class F>
    bool Until(F done, int seconds = 40) {
        for (int i = 0; i < 64 * seconds && !done(); ++i) Frame();
        return done();
    }

    BigDoor& Door(const std::string& name) {
        for (BigDoor* door : All<BigDoor>())
            if (door->gameObject().name() == name) return *door;
        throw std::runtime_error("no door " + name);
    }
    CheckItemToggle& Lock(const std::string& key) {
        for (CheckItemToggle* lock : All<CheckItemToggle>())
            if (lock->itemId == key) return *lock;
        throw std::runtime_error("no lock for " + key);
    }

    engine::LogCapture log;
};

TEST_F(DemoWorldTest, TheWorldHoldsEveryMechanismWiredToTheTableAndTheSavePoints) {
    auto* saveBuilds = SaveBuildManager::Of(*GM::ins);
    ASSERT_TRUE(saveBuilds);
    for (const char* name : {"初始之地", app::world::kCampName})
        EXPECT_TRUE(saveBuilds->allSaveBuild.count(name)) << name;

    for (CheckItemToggle* lock : All<CheckItemToggle>())
        EXPECT_TRUE(GM::ins->bagSystem->GetItemConfigById(lock->itemId)) << lock->itemId;
    for (const char* id : {app::world::kKeyId, app::world::kFireId})
        EXPECT_TRUE(GM::ins->bagSystem->GetItemConfigById(id)) << id;

    std::vector<bool> sunSwitches;
    for (SunMoonToggle* t : All<SunMoonToggle>()) sunSwitches.push_back(t->isSun);
    std::sort(sunSwitches.begin(), sunSwitches.end());
    EXPECT_EQ(sunSwitches, (std::vector<bool>{false, true})) << "one switch by night, one by day";

    for (GroundSpike* spike : All<GroundSpike>())
        EXPECT_TRUE(dynamic_cast<AttackArea*>(spike->attackObject.Get())) << "spikes strike with an area";
    const struct {
        const char* what;
        std::size_t count;
    } counts[] = {
        {"big door", All<BigDoor>().size() - 1},  // and the east gate
        {"gate", All<littleDoor>().size()},
        {"lock", All<CheckItemToggle>().size() - 1},  // and the east gate's
        {"spikes", All<GroundSpike>().size()},
        {"gear", All<Gear>().size()},
        {"turner", All<RotateTowardsDirection>().size()},
        {"overlay", All<DialogueOverlay>().size()},
    };
    for (const auto& c : counts) EXPECT_EQ(c.count, 1u) << c.what;
    EXPECT_FALSE(All<DayNightObj>().empty());
}

// The lock refuses until the west key, picked up on the way, is in the bag; then it opens the door and
// takes the key, which lies on the way only once.
TEST_F(DemoWorldTest, TheWestKeyOpensTheBigDoor) {
    BigDoor& door = Door("BigDoor");
    CheckItemToggle& lock = Lock(app::world::kKeyId);
    BagBase& bag = *GM::ins->bagSystem->GetContainer("Bag");
    lock.Interactive();
    EXPECT_FALSE(door.isOpen);

    Walk(app::world::kKeyAt);
    EXPECT_EQ(bag.GetCount(app::world::kKeyId), 1);
    lock.Interactive();
    Frame();
    EXPECT_TRUE(door.isOpen);
    EXPECT_EQ(bag.GetCount(app::world::kKeyId), 0) << "the lock takes the key";
    Walk(app::world::kKeyAt);
    EXPECT_EQ(bag.GetCount(app::world::kKeyId), 0) << "the key lies there once";
}

// Every key the level gives, lying on the ground or in an enemy's drop table, opens one of its locks;
// the guardian's east key opens the east gate, as the player's remark on it says.
TEST_F(DemoWorldTest, EveryKeyTheLevelGivesOpensALock) {
    BagBase& bag = *GM::ins->bagSystem->GetContainer("Bag");
    std::set<std::string> given;
    for (TriggerDialogue* pickup : All<TriggerDialogue>()) {
        if (!pickup->gameObject().name().ends_with("Pickup")) continue;
        pickup->gameObject().SetActive(true);
        pickup->Do();
    }
    for (const CellData& cell : bag.saveData.itemList) given.insert(cell.itemId);
    for (const auto& enemy : dynamic_cast<EnemyManager&>(*GM::ins->enemyManager).enemies)
        for (const auto* table : {&enemy->dayDropConfigs, &enemy->nightDropConfigs})
            for (const game::ItemWeight& drop : *table) given.insert(drop.id);
    std::set<std::string> keys;
    for (const std::string& id : given)
        if (const auto config = GM::ins->bagSystem->GetItemConfigById(id);
            config && config->IsThisTag("钥匙"))
            keys.insert(id);
    EXPECT_EQ(keys, (std::set<std::string>{app::world::kKeyId, app::world::kEastKeyId}));
    std::set<std::string> locked;
    for (CheckItemToggle* lock : All<CheckItemToggle>()) locked.insert(lock->itemId);
    for (const std::string& key : keys) EXPECT_TRUE(locked.count(key)) << key << " opens nothing";

    BigDoor& gate = Door("EastDoor");
    CheckItemToggle& lock = Lock(app::world::kEastKeyId);
    lock.Interactive();
    EXPECT_FALSE(gate.isOpen);
    bag.AddItem(app::world::kEastKeyId, 1);
    lock.Interactive();
    Frame();
    EXPECT_TRUE(gate.isOpen);
    EXPECT_EQ(bag.GetCount(app::world::kEastKeyId), 0) << "the lock takes the key";
}

TEST_F(DemoWorldTest, TheOpeningDialogueRunsWhenThePlayerWalksInAndLeadsToThePrompt) {
    ASSERT_EQ(All<WaitFirstBrightnessSwitch>().size(), 1u);
    const engine::SceneObject& prompt = All<WaitFirstBrightnessSwitch>().front()->gameObject();
    EXPECT_FALSE(prompt.activeSelf()) << "the prompt is asleep until the opening ends";
    Walk(app::world::kOpeningAt);
    EXPECT_EQ(GM::ins->currentGameState, GameState::Pause) << "a dialogue pauses the game";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: 神秘的声音: 醒醒……你终于醒了。"));
    ASSERT_TRUE(Until([&] { return prompt.activeSelf(); }));
    EXPECT_EQ(GM::ins->currentGameState, GameState::Gaming);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "say: 先四处看看吧"));
}

// By night the night switch uncovers "火种"; taking it starts the closing dialogue.
TEST_F(DemoWorldTest, FireUncoveredByNightStartsTheClosingDialogue) {
    auto* ending = dynamic_cast<engine::DialogueTreeOwner*>(GM::ins->usefulAssets.endDialogue.Get());
    ASSERT_TRUE(ending);
    SunMoonToggle* moon = nullptr;
    for (SunMoonToggle* t : All<SunMoonToggle>())
        if (!t->isSun) moon = t;
    ASSERT_TRUE(moon);
    EXPECT_FALSE(GM::ins->sceneSetup->isDay) << "the level starts by night";
    GM::ins->sceneSetup->ChangeDay(true);
    Frame();
    moon->Interactive();
    EXPECT_FALSE(moon->isOn) << "not by day";
    GM::ins->sceneSetup->ChangeDay(false);
    Frame();
    moon->Interactive();
    EXPECT_TRUE(moon->isOn);

    Walk(app::world::kFireAt);
    EXPECT_EQ(GM::ins->bagSystem->GetContainer("Bag")->GetCount(app::world::kFireId), 1);
    EXPECT_TRUE(ending->isRunning());
    ASSERT_TRUE(Until([&] { return !ending->isRunning(); }));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: 我: 那我们回家吧。"));
}

// The root canvas that draws `object`: its drawing order among the root canvases, lowest first.
std::size_t DrawingPlace(const engine::SceneObject& object) {
    const engine::Transform* t = &object.transform();
    while (t->Parent()) t = t->Parent();
    const auto canvases = engine::ui::Canvas::RootCanvases();
    for (std::size_t i = 0; i < canvases.size(); ++i)
        if (&canvases[i]->transform() == t) return i;
    ADD_FAILURE() << object.name() << " is on no root canvas";
    return 0;
}

bool IsUnder(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// The ending's lines type out above its black screen, and a tip opened after them does not cover
// them: the subtitle box is drawn above both and is what a tap on it reaches.
TEST_F(DemoWorldTest, TheEndingsLinesAreDrawnAndTappedAboveTheEndingAndATip) {
    UIManager& manager = *GM::ins->uiManager;
    DialogueOverlay& overlay = *All<DialogueOverlay>().front();
    manager.ShowUIPanel("EndStory");
    ASSERT_TRUE(Until([&] { return overlay.subtitlesGroup->gameObject().activeInHierarchy(); }));
    manager.ShowUIPanel("TextTipPanel", {"提示"});
    Frames(2);
    auto* ending = manager.GetUIPanel<EndStory>("EndStory");
    auto* tip = manager.GetUIPanel<UIPanelBase>("TextTipPanel");
    ASSERT_TRUE(ending && tip && tip->gameObject().activeInHierarchy());
    ASSERT_TRUE(overlay.subtitlesGroup->gameObject().activeInHierarchy()) << "the line is still shown";

    const std::size_t lines = DrawingPlace(overlay.gameObject());
    EXPECT_GT(lines, DrawingPlace(ending->gameObject()));
    EXPECT_GT(lines, DrawingPlace(tip->gameObject()));

    const engine::Vector3 centre = overlay.subtitlesGroup->WorldCenter();
    engine::SceneObject* top = engine::ui::EventSystem::RaycastTop({centre.x, centre.y});
    ASSERT_TRUE(top);
    EXPECT_TRUE(IsUnder(*top, overlay.gameObject())) << "a tap on the line reaches " << top->name();
}

}  // namespace
