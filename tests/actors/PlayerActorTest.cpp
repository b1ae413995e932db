/*
 * Drives a player through wearing equipment, taking hits, dying and starting up again, and
 * compares the live values with the saved "Player"/"Data" record. Frames are stepped by hand, and
 * a tool template takes a set number of frames to load, so the frame counts between a request and
 * its checks are part of what is tested. Later runs start from the record that an earlier run or
 * the test itself saved. The expected values build on a bare player with 100 maximum health and 10
 * damage, to which the starting armour adds 20 health and the starting sword 10 damage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/time/Time.h"
#include "tests/actors/PlayerFixture.h"

using namespace game;
using engine::LogLevel;
using engine::Vector3;
using playertest::PlayerTest;
using playertest::TestTarget;

namespace {

TEST_F(PlayerTest, TheStartingItemsArriveAfterInitAndAreSavedThen) {
    for (const char* address : {"Tool/旧卫衣", "Tool/旧木刀", PlayerActor::kEmptyTemplate})
        engine::Assets::SetLoadFrames(address, 3);
    MakePlayer();
    Start();
    // The bag asked for them before the record existed; none is worn yet.
    EXPECT_EQ(player->currentHealth, 100);
    EXPECT_EQ(ToolCount(), 0u);
    EXPECT_FALSE(Stored());
    Frames(2);
    // The loads take three frames, so after two the slots must still be empty; the next single
    // frame brings all three tools.
    EXPECT_EQ(ToolCount(), 0u);
    Frame();
    for (auto [slot, id] :
         {std::pair{EquipCellType::Armour, "旧卫衣"}, std::pair{EquipCellType::Weapon, "旧木刀"},
          std::pair{EquipCellType::Accessory1, "旧戒指"}}) {
        ToolObject* tool = Tool(slot);
        ASSERT_TRUE(tool) << id;
        EXPECT_EQ(tool->gameObject().name(), id);
        EXPECT_EQ(tool->transform().Parent(), &player->transform());
    }
    EXPECT_EQ(value->maxHealth, 120);
    EXPECT_EQ(value->damage, 20);
    EXPECT_EQ(value->moveSpeed, 4.5f);
    // The armour has just raised the maximum to 120, but wearing it does not heal: current health
    // stays at 100.
    EXPECT_EQ(player->currentHealth, 100) << "the bare maximum at the start of a new game";
    ASSERT_TRUE(Stored());
    EXPECT_EQ(EquipText(Stored()->equips), "盔甲槽:旧卫衣,武器槽:旧木刀,饰品1:旧戒指");
    EXPECT_EQ(Stored()->hp, 100);
    // Compared as text, so the order of the members, the order of the slots and the form 100.0 all
    // count, not just the values.
    EXPECT_EQ(SaveManager::Load("Player", "Data").dump(),
              R"({"lastInteractiveSaveBuild":"","hp":100.0,)"
              R"("equips":{"盔甲槽":"旧卫衣","武器槽":"旧木刀","饰品1":"旧戒指"}})");

    // The next run puts on what the record holds, in its order; the bag hands out nothing again.
    NextRun();
    Frames(2);
    EXPECT_EQ(ToolCount(), 3u);
    EXPECT_EQ(EquipText(player->saveData->equips), "盔甲槽:旧卫衣,武器槽:旧木刀,饰品1:旧戒指");
    EXPECT_EQ(player->currentHealth, 100);
    // Worn items still count as being in the bag; a second hand-out of the starting items would
    // show here as a higher count.
    EXPECT_EQ(gm->bagSystem->GetContainer("Bag")->GetCount("旧木刀"), 1);
}

TEST_F(PlayerTest, OnlyTheLatestRequestForASlotIsWorn) {
    struct Case {
        const char* name;
        int firstFrames, secondFrames;
        bool removeAfter;
    };
    // The frame counts set which load ends first. With 3 and 1 the second request is worn after
    // one frame, and the first, ending two frames later, must not replace it.
    const Case cases[] = {
        {"the earlier load ends last", 3, 1, false},
        {"the earlier load ends first", 1, 3, false},
        {"a removal drops the request still loading", 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        StartedPlayer();
        // Empties the slot first, so damage starts from the bare 10 and the armour and the ring
        // are the two tools left.
        player->RemoveEquip(EquipCellType::Weapon);
        engine::Assets::SetLoadFrames("Tool/骨刀", c.firstFrames);
        engine::Assets::SetLoadFrames("Tool/昼夜魔戒", c.secondFrames);
        int done = 0;
        player->AddEquip(Item("骨刀"), EquipCellType::Weapon, [&done](ToolObject&) { ++done; });
        player->AddEquip(Item("昼夜魔戒"), EquipCellType::Weapon, [&done](ToolObject&) { ++done; });
        if (c.removeAfter) player->RemoveEquip(EquipCellType::Weapon);
        // Four frames outlast the longest load of three, so a stale request has had its chance to
        // do harm.
        Frames(4);
        EXPECT_EQ(ToolCount(), c.removeAfter ? 2u : 3u);
        // The callback belongs to the request that ends up worn; a dropped request never calls its
        // own.
        EXPECT_EQ(done, c.removeAfter ? 0 : 1);
        // The second weapon adds 2 to the bare 10, giving 12. The first adds 20, so 30 or 32 here
        // would mean that the stale tool had counted.
        EXPECT_EQ(value->damage, c.removeAfter ? 10 : 12) << "the stale tool's commands never count";
        EXPECT_EQ(Stored()->equips.Find("武器槽") ? *Stored()->equips.Find("武器槽") : "",
                  c.removeAfter ? "" : "昼夜魔戒");
    }
}

TEST_F(PlayerTest, RefillingASlotTakesTheOldToolOffFirstAndAnEmptySlotIsLeftAlone) {
    StartedPlayer();
    int refreshes = 0, changes = 0;
    value->OnValueRefreshEvent.Add(*this, [&refreshes] { ++refreshes; });
    player->OnPlayerEquipChangeEvent.Add(*this, [&changes] { ++changes; });
    // A handle, not a plain pointer, so that it can be tested after the tool is destroyed.
    const engine::Handle<ToolObject> old = Tool(EquipCellType::Weapon);
    ASSERT_TRUE(old);
    player->AddEquip(Item("骨刀"), EquipCellType::Weapon);
    EXPECT_FALSE(old) << "taken off at the request";
    // The old sword's 10 is gone before the new template has loaded, so for a moment the player
    // has bare damage. The new weapon then brings it to 10 + 20 = 30.
    EXPECT_EQ(value->damage, 10);
    Frame();
    EXPECT_EQ(value->damage, 30);
    // One refill raises each event twice: once when the old tool comes off and once when the new
    // one is put on.
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(changes, 2);
    // The refilled slot keeps its place in the record.
    EXPECT_EQ(EquipText(Stored()->equips), "盔甲槽:旧卫衣,武器槽:骨刀,饰品1:旧戒指");

    // The tool's child objects go with it, wherever they are.
    engine::SceneObject& extra = scene().CreateObject("Extra");
    // The object was created without a parent, so this call is all that ties it to the tool.
    Tool(EquipCellType::Weapon)->AddChildObject(extra);
    player->RemoveEquip(EquipCellType::Weapon);
    EXPECT_FALSE(extra.IsAlive());
    // The slot is already empty, so this second removal raises no event and the counts stay at 3,
    // as they do for a request without an item below.
    player->RemoveEquip(EquipCellType::Weapon);
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(changes, 3);
    player->AddEquip(nullptr, EquipCellType::Weapon);
    Frame();
    EXPECT_EQ(changes, 3);
}

TEST_F(PlayerTest, ASavedRecordDecidesHealthAndASlotItDoesNotKnowIsSkipped) {
    struct Case {
        const char* record;
        float health;
        bool dead;
        const char* equips;
    };
    // Without armour a saved 500 is cut to 100. An unknown slot, an unknown item or an entry that
    // is not text drops only that entry; the others are still worn. Zero or absent health loads as
    // dead, with the death line showing.
    const Case cases[] = {
        {R"({"hp":500,"equips":{"武器槽":"骨刀"}})", 100, false, "武器槽:骨刀"},
        {R"({"hp":40,"equips":{"头盔槽":"旧木刀","饰品1":"旧戒指","盔甲槽":"无此物"}})", 40, false,
         "饰品1:旧戒指"},
        {R"({"hp":60,"equips":{"武器槽":7,"饰品1":"旧戒指"}})", 60, false, "饰品1:旧戒指"},
        {R"({"hp":0,"equips":{}})", 0, true, ""},
        {R"({"equips":{}})", 0, true, ""},  // a record without health was saved dead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        NewScene();
        StartedPlayer();  // the bag exists, so the next run hands out nothing
        // Written after the first run has saved its own record, so that this one is what the next
        // run loads.
        SaveManager::Save("Player", "Data", Json::parse(c.record));
        NextRun();
        EXPECT_EQ(player->currentHealth, c.health);
        EXPECT_EQ(player->isDie, c.dead);
        EXPECT_EQ(EquipText(player->saveData->equips), c.equips);
        EXPECT_EQ(ui->Showing() ? *ui->Showing() : "", c.dead ? PlayerActor::kDeathLine : "");
    }
    // The log is read after all the cases: the first two messages come from the second record, the
    // last from the third.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the equipment slot \"头盔槽\" is unknown"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "不存在的物品id无此物"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "member \"equips.武器槽\": expected a text, found an integer 7; the entry is left out"));
}

// Health gained in armour is kept: a loaded record's health comes back once the saved equipment is
// worn, within the maximum that then holds; until then the bare maximum bounds it and nothing writes
// it. A new game still starts at the bare maximum.
TEST_F(PlayerTest, ALoadedRecordsHealthIsRestoredOnceItsEquipmentIsWorn) {
    struct Case {
        const char* name;
        bool armourLoads;
        float hitWhileLoading;
        float health;
    };
    // The saved health is 120 in each case. A hit of 15 during the load is carried over to it, 120
    // - 15 = 105, not taken from the temporary 100, which would give 85. Without the armour the
    // maximum stays at 100 and bounds the result.
    const Case cases[] = {
        {"the armour worn", true, 0, 120},
        {"a hit while the armour loads", true, 15, 105},
        {"the armour's template fails to load", false, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Assets::SetFailing("Tool/旧卫衣", false);
        NewScene();
        // Removes the record of the previous case, so that this first run is a new game again.
        SaveManager::DeleteLocalData();
        StartedPlayer();
        Frames(2);
        ASSERT_EQ(value->maxHealth, 120);
        EXPECT_EQ(player->currentHealth, 100) << "a new game starts at the bare maximum";
        // Far more than is missing: the gain stops at the maximum of 120, which is the value the
        // second run has to restore.
        player->AddHp(999);  // slept at a save point
        ASSERT_EQ(Stored()->hp, 120);

        engine::Assets::SetLoadFrames("Tool/旧卫衣", 3);
        engine::Assets::SetFailing("Tool/旧卫衣", !c.armourLoads);
        NewScene();
        MakePlayer();
        Start();
        EXPECT_EQ(player->currentHealth, 100) << "within the bare maximum while the armour loads";
        if (c.hitWhileLoading > 0) player->TakeDamage({c.hitWhileLoading, {1, 0, 0}, Group::Enemy});
        for (int frame = 0; frame < 3; ++frame) {
            // Checked before each of the three frames, so the hit taken above must not reach the
            // record either. The third frame ends the load and the restore.
            EXPECT_EQ(Stored()->hp, 120) << "nothing writes the health before the restore, frame " << frame;
            Frame();
        }
        EXPECT_EQ(player->currentHealth, c.health);
        // A failed load also ends the wait: the bounded 100 is then written over the saved 120.
        EXPECT_EQ(Stored()->hp, c.health);
        const auto stored = Stored();
        const std::string* armour = stored->equips.Find("盔甲槽");
        EXPECT_TRUE(armour && *armour == "旧卫衣") << "a piece that failed to load stays in the record";
        // Unlike an item id that does not exist, a piece whose template fails to load keeps its
        // entry, so all three slots are still recorded.
        EXPECT_EQ(stored->equips.size(), 3u);
    }
    // The last case leaves the armour set to fail, and that setting is not tied to a scene.
    engine::Assets::SetFailing("Tool/旧卫衣", false);
}

TEST_F(PlayerTest, AHitShakesTheCameraAwayFromTheAttackerAndEveryHealthChangeIsSaved) {
    StartedPlayer();
    struct Case {
        Vector3 attacker;
        float shake;
    };
    // The attacker on the player's left hits along +x.
    const Case cases[] = {{{-1, 0, 0}, 0.5f}, {{1, 0, 0}, -0.5f}, {{0, 0, -1}, -0.5f}};
    int hits = 0;
    for (const Case& c : cases) {
        engine::SceneObject& o = scene().CreateObject("EnemyArea");
        o.transform().SetPosition(c.attacker);
        auto& sphere = o.AddComponent<engine::SphereCollider>();
        sphere.radius = 2;
        auto& area = o.AddComponent<AttackObject>();
        area.attackRangeSphere = &sphere;
        // The area has no actor, so its group and damage are given by hand.
        area.group = Group::Enemy;
        area.damage = 5;
        Frame();
        area.Attack();
        ++hits;
        EXPECT_EQ(player->hitImpulseSource->impulseCount(), hits);
        // Only the side matters: the size is 0.5 in each case, and an attacker level with the
        // player on x, as in the third case, shakes the same way as one on the right.
        EXPECT_EQ(player->hitImpulseSource->lastImpulse().velocity, (Vector3{c.shake, 0, 0}));
        EXPECT_EQ(Stored()->hp, player->currentHealth);
        scene().Destroy(o);
    }
    EXPECT_EQ(player->currentHealth, 100 - 5 * 3);
    player->AddHp(3);
    EXPECT_EQ(Stored()->hp, 88);
}

// Death: a line, the death camera, 4 s of real time whatever the time scale, the fade, rebirth at the
// save point used last with the enemies revived, 0.8 s of real time, the fade back and a rebirth line.
TEST_F(PlayerTest, DeathWaitsOnRealTimeAndRebirthIsAtTheLastSavePoint) {
    struct Case {
        const char* lastSavePoint;
        const char* rebornAt;
        Vector3 at;
    };
    // An empty name and a name that matches no save point both fall back to the first place, which
    // the record then names in their stead.
    const Case cases[] = {{"", "初始之地", {0, 0.2f, -1}},
                          {"东营", "东营", {10, 0.2f, 4}},
                          {"拆了", "初始之地", {0, 0.2f, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebornAt);
        NewScene();
        StartedPlayer();
        player->saveData->lastInteractiveSaveBuild = c.lastSavePoint;
        player->saveData->Save();
        player->TakeDamage({500, {1, 0, 0}, Group::Enemy});
        ASSERT_TRUE(player->isDie);
        EXPECT_EQ(*ui->Showing(), PlayerActor::kDeathLine);
        EXPECT_TRUE(player->dieCamera->activeSelf());
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("PlayerDie"));
        EXPECT_LE(Stored()->hp, 0) << "the killing hit is saved";

        // Pausing sets the time scale to 0, so a wait on scaled time would never end and the fade
        // would not start.
        gm->ChangeGameState(GameState::Pause);
        ASSERT_EQ(engine::Time::timeScale(), 0);
        // The 4 s end exactly on frame 256, which makes a frame 1/64 s; one frame earlier the fade
        // must not have been asked for.
        Frames(255);
        EXPECT_TRUE(fade->calls.empty());
        Frame();
        ASSERT_EQ(fade->calls, std::vector<std::string>{"out"});

        // The end of the fade out runs the rebirth at once, before another frame; only the move to
        // the save point waits for the next one.
        fade->Finish();
        EXPECT_FALSE(player->isDie);
        EXPECT_EQ(player->currentHealth, 120);
        EXPECT_EQ(Stored()->hp, 120);
        EXPECT_EQ(enemies->revivals, 1);
        EXPECT_EQ(Stored()->lastInteractiveSaveBuild, c.rebornAt);
        EXPECT_FALSE(player->dieCamera->activeSelf());
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        Frame();  // the teleport, paused as the game is
        EXPECT_EQ(player->transform().position(), c.at);

        // With the teleport frame this makes 49 frames, about 0.77 s, still short of 0.8 s. Eight
        // more make 57, about 0.89 s, and the fade back has begun.
        Frames(48);
        EXPECT_EQ(fade->calls.size(), 1u);
        Frames(8);
        ASSERT_EQ(fade->calls, (std::vector<std::string>{"out", "in"}));
        fade->Finish();
        // The game was paused during the death, yet rebirth ends in Gaming and does not return to
        // the pause.
        EXPECT_EQ(gm->currentGameState, GameState::Gaming);
        const auto& lines = PlayerActor::RebirthLines();
        ASSERT_TRUE(ui->Showing());
        // Any of the rebirth lines will do, so the check does not depend on which one is picked.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& key) {
            return *ui->Showing() == "cn:" + key;
        })) << *ui->Showing();
    }
}

TEST_F(PlayerTest, DeathWithoutAFadeGoesOnAtOnce) {
    StartedPlayer();
    // With no panel there is no fade to finish, so each wait must lead straight to the next step:
    // 256 frames for the 4 s, then 56 frames, 0.875 s, for the 0.8 s.
    gm->fadeInPanel = nullptr;
    player->TakeDamage({500, {1, 0, 0}, Group::Enemy});
    Frames(256);
    EXPECT_FALSE(player->isDie);
    Frames(56);
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    EXPECT_NE(*ui->Showing(), PlayerActor::kDeathLine);
}

TEST_F(PlayerTest, TheLastSavePointPlacesThePlayerAtStartUp) {
    StartedPlayer();
    player->saveData->lastInteractiveSaveBuild = "东营";
    player->saveData->Save();
    NextRun();
    // The same x and z as in the rebirth at this save point; the height is not compared.
    EXPECT_EQ(player->transform().position().x, 10);
    EXPECT_EQ(player->transform().position().z, 4);
}

}  // namespace
