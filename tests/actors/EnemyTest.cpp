/*
 * Follows enemies through registration, death, dissolve, revival, culling and loot, and checks
 * what the save store keeps of them. A test calls Run to build a world, kills or moves enemies,
 * then advances a fixed number of frames, because records, hiding and drops settle only some time
 * after the killing hit. Calling Run again within a test acts as a restart of the program: the
 * world is new, but the stored records carry over. References to enemies and the manager's
 * listeners belong to one run and must be set up again after the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Expand.h"
#include "tests/actors/EnemyFixture.h"

using namespace enemytest;
using engine::LogLevel;
using engine::Vector3;

namespace {

// 0.3 s of dissolve at 1/64 s a frame ends on the 20th frame after the killing hit.
constexpr int kBeforeDissolveEnds = 18;
// Counted from the killing hit, like the constant above. The two leave a margin of two frames on
// either side of the 20th, so a check lands clearly before or after the end.
constexpr int kAfterDissolveEnds = 22;
// Icon load, hop, pause and flight of a loot, with room to spare.
constexpr int kLootLanded = 200;

// Gives the id an enemy would have, so that its record can be looked up even when no such enemy is
// registered or in the scene.
std::string IdOf(const std::string& name, Vector3 feet) {
    return game::EnemyActor::MakeActorId(name, feet);
}

TEST_F(EnemyTest, RegistersTheActiveEnemiesInCreationOrderAndKeepsTheirDeathsAcrossRuns) {
    auto level = [this](engine::Scene& s) {
        MakeEnemy(s, {.name = "Wolf", .at = {2, 0, 3}});
        MakeEnemy(s, {.name = "Crow", .at = {-2.5f, 0, 3}});
        MakeEnemy(s, {.name = "Bat", .at = {0, 0, 5}});
        // The builder still adds the inactive enemy to the fixture's list, so enemies[3] exists
        // while the manager's own list ends at three.
        MakeEnemy(s, {.name = "Sleeper", .at = {4, 0, 4}}).gameObject().SetActive(false);
    };
    Run(level);
    ASSERT_EQ(manager->enemies.size(), 3u) << "the inactive enemy is never found";
    EXPECT_EQ(manager->enemies[0].Get(), enemies[0].Get());
    EXPECT_EQ(manager->enemies[1].Get(), enemies[1].Get());
    EXPECT_EQ(manager->enemies[2].Get(), enemies[2].Get());
    EXPECT_FALSE(manager->IsRegistered(*enemies[3]));
    // The id is the name followed by x and z in ten-thousandths of a unit, without the height: x
    // -2.5 and z 3 give -25000 and 30000.
    EXPECT_EQ(enemies[1]->actorId, "Crow-25000_30000");
    // No frame has run yet, so these records come from the manager's initialisation.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Stored(enemies[i]->actorId), "alive")
            << i << ": a missing record is made and saved at once";
    EXPECT_EQ(Stored(IdOf("Sleeper", {4, 1, 4})), "none");

    // Closed during the dissolve: the record was not written yet.
    const std::string crow = enemies[1]->actorId;
    ASSERT_TRUE(Kill(*enemies[1]));
    Frames(kBeforeDissolveEnds);
    EXPECT_TRUE(Shown(*enemies[1]));
    EXPECT_EQ(Stored(crow), "alive");
    // A restart in the middle of the dissolve reads the record that still says alive, so the kill
    // is lost and the crow stands again.
    Run(level);
    EXPECT_FALSE(enemies[1]->isDie);
    EXPECT_TRUE(Shown(*enemies[1]));

    ASSERT_TRUE(Kill(*enemies[1]));
    // This time the dissolve runs to its end, which is when the enemy is hidden and its death is
    // stored.
    Frames(kAfterDissolveEnds);
    EXPECT_FALSE(Shown(*enemies[1]));
    EXPECT_EQ(Stored(crow), "dead");

    // The next run finds it dead and hidden; culling never shows it again.
    Run(level);
    EXPECT_TRUE(enemies[1]->isDie);
    Frames(4);
    EXPECT_FALSE(Shown(*enemies[1]));
    EXPECT_TRUE(Shown(*enemies[0]));
    EXPECT_FALSE(enemies[1]->TakeDamage({1, {1, 0, 0}, game::Group::Friendly})) << "the dead take no hits";

    // A scene without the bat keeps the bat's record as it was.
    Run([this](engine::Scene& s) {
        MakeEnemy(s, {.name = "Wolf", .at = {2, 0, 3}});
        MakeEnemy(s, {.name = "Crow", .at = {-2.5f, 0, 3}});
    });
    EXPECT_EQ(manager->enemies.size(), 2u);
    // The record is looked up in the store, as this run has no bat to ask. Initialising with fewer
    // enemies must not drop the records of the others.
    EXPECT_EQ(Stored(IdOf("Bat", {0, 1, 5})), "alive");
    EXPECT_EQ(Stored(crow), "dead");
}

TEST_F(EnemyTest, DeathDissolvesTheModelThenHidesTheEnemyWithItsBar) {
    Run([this](engine::Scene& s) { MakeEnemy(s, {.at = {0, 0, 2}, .dayTree = MarkTree("acting")}); });
    game::EnemyActor& enemy = *enemies[0];
    engine::SceneObject& bar = enemy.hpBar->transform().Parent()->gameObject();
    ASSERT_TRUE(enemy.TakeDamage({4, {1, 0, 0}, game::Group::Friendly}));
    // 4 of 10 health are gone, and the bar shows the remaining share.
    EXPECT_FLOAT_EQ(enemy.hpBar->fillAmount(), 0.6f);
    Frames(4);

    ASSERT_TRUE(Kill(enemy));
    EXPECT_FALSE(bar.activeSelf()) << "the bar goes with the killing hit";
    // The fixture's enemy and player carry no particle system, so a single one in the scene can
    // only be the death effect.
    EXPECT_EQ(scene().FindObjectsOfType<engine::ParticleSystem>().size(), 1u) << "the death effect";
    // Ten frames are about 0.156 s of the 0.3 s dissolve, roughly half way, which the loose bounds
    // of 0.3 and 0.7 allow for.
    Frames(10);
    const float hide = Material(enemy, "_Hide");
    EXPECT_GT(hide, 0.3f);
    EXPECT_LT(hide, 0.7f);
    EXPECT_FLOAT_EQ(Material(enemy, "_BeHit"), 2 * hide);
    EXPECT_TRUE(Shown(enemy));
    EXPECT_TRUE(enemy.isDie);
    EXPECT_EQ(Mark::Log(), (std::vector<std::string>{"acting start"}))
        << "its tree goes on while it dissolves";

    // Completes the count to 22 frames since the killing hit, not 22 more.
    Frames(kAfterDissolveEnds - 10);
    EXPECT_FALSE(Shown(enemy));
    // The tree is stopped by the end of the dissolve, not by the hit.
    EXPECT_EQ(Mark::Log(), (std::vector<std::string>{"acting start", "acting stop"}));
    EXPECT_EQ(Material(enemy, "_Hide"), 0) << "the materials are clean for the next revival";
    EXPECT_EQ(Material(enemy, "_BeHit"), 0);
    Frames(2 * 64);
    EXPECT_TRUE(scene().FindObjectsOfType<engine::ParticleSystem>().empty())
        << "the effect is back in its pool";
}

TEST_F(EnemyTest, MassRevivalBringsBackAllButDeadBossesAtTheirStartAndEndsADissolve) {
    auto level = [this](engine::Scene& s) {
        MakeEnemy(s, {.name = "Wolf", .at = {2, 0, 3}});
        MakeEnemy(s, {.name = "Crow", .at = {-2, 0, 3}});
        MakeEnemy(s, {.name = "Boss", .at = {0, 0, 6}, .boss = true});
        MakeEnemy(s, {.name = "Bat", .at = {4, 0, 6}});
    };
    Run(level);
    game::EnemyActor& wolf = *enemies[0];
    game::EnemyActor& crow = *enemies[1];
    game::EnemyActor& boss = *enemies[2];
    game::EnemyActor& bat = *enemies[3];
    // Moved away before it dies, so that a revival on the spot would be told apart from one at the
    // start position.
    wolf.transform().SetPosition({8, 1, 8});
    ASSERT_TRUE(Kill(wolf));
    ASSERT_TRUE(Kill(boss));
    // Long enough for the deaths of the wolf and the boss to be stored, so the revival has to
    // overwrite the wolf's record and leave the boss's.
    Frames(kAfterDissolveEnds);
    ASSERT_TRUE(crow.TakeDamage({3, {1, 0, 0}, game::Group::Friendly}));
    // The bat is revived while it still dissolves.
    ASSERT_TRUE(Kill(bat));
    // Eight frames leave the bat well inside its dissolve when the revival comes.
    Frames(8);
    int revivals = 0;
    manager->OnRebirthAllEnemyEvent.Add(*this, [&] { ++revivals; });

    manager->RebirthAllEnemy();
    EXPECT_EQ(revivals, 1);
    // The three enter the revival in different states: the wolf dead and hidden, the crow alive
    // with 7 health, the bat dead but still visible. All must end up the same.
    for (game::EnemyActor* e : {&wolf, &crow, &bat}) {
        EXPECT_FALSE(e->isDie) << e->gameObject().name();
        EXPECT_TRUE(Shown(*e)) << e->gameObject().name();
        EXPECT_EQ(e->currentHealth, 10) << e->gameObject().name();
        EXPECT_FLOAT_EQ(e->hpBar->fillAmount(), 1);
        EXPECT_TRUE(e->hpBar->transform().Parent()->gameObject().activeSelf());
        EXPECT_EQ(Stored(e->actorId), "alive");
    }
    EXPECT_EQ(wolf.transform().position(), (Vector3{2, 1, 3})) << "back where it started, under its own id";
    EXPECT_EQ(Material(bat, "_Hide"), 0);
    EXPECT_TRUE(boss.isDie);
    EXPECT_FALSE(Shown(boss));

    // The bat's death is now 30 frames old, past the 20th, so a dissolve left running would have
    // hidden it and stored it as dead by now.
    Frames(kAfterDissolveEnds);
    EXPECT_FALSE(bat.isDie) << "the dissolve of its death ended with the revival";
    EXPECT_TRUE(Shown(bat));
    EXPECT_EQ(Material(bat, "_Hide"), 0);
    EXPECT_EQ(Stored(bat.actorId), "alive");

    Run(level);
    EXPECT_TRUE(enemies[2]->isDie) << "the boss stays dead after a restart";
    EXPECT_FALSE(Shown(*enemies[2]));
    EXPECT_FALSE(enemies[0]->isDie);
}

TEST_F(EnemyTest, CullingHidesByDistanceWithThePlayersFullHeightAndLiftsFallenEnemies) {
    struct Case {
        const char* what;
        Vector3 player;
        bool shown;
    };
    // The enemy stands at height 1 with a limit of 40. The players are 38, 41 and 49 units away,
    // the last one purely in height, so a distance measured on the ground alone would wrongly show
    // the third.
    const std::vector<Case> cases = {
        {"near", {0, 1, 38}, true},
        {"beyond the distance", {0, 1, 41}, false},
        {"high above at the same spot", {0, 50, 0}, false},
    };
    for (const Case& c : cases) {
        Run([this](engine::Scene& s) {
            // Run sets the manager before it calls the level, so this reaches the new run's
            // manager and the limit is in place before the first frame.
            manager->hideDistance = 40;
            MakeEnemy(s, {.at = {0, 0, 0}});
        });
        player->transform().SetPosition(c.player);
        Frame();
        EXPECT_EQ(Shown(*enemies[0]), c.shown) << c.what;
    }

    // Three enemies, five steps a frame: 0, 1, 2, 0, 1, and the next frame starts at 2.
    Run([this](engine::Scene& s) {
        manager->hideDistance = 40;
        MakeEnemy(s, {.name = "Live", .at = {0, 0, 0}, .dayTree = MarkTree("live")});
        MakeEnemy(s, {.name = "Dead", .at = {3, 0, 0}});
        MakeEnemy(s, {.name = "Far", .at = {-3, 0, 0}});
    });
    Frame();
    // Five steps from index 0 over three enemies wrap round once and leave 5 mod 3 = 2.
    EXPECT_EQ(manager->currentIndex, 2);
    ASSERT_TRUE(Kill(*enemies[1]));
    Frames(kAfterDissolveEnds);
    enemies[0]->transform().SetPosition({0, -12, 0});
    enemies[1]->transform().SetPosition({3, -12, 0});
    // Five steps visit each of the three enemies at least once wherever the index stands, so one
    // frame is enough to judge both. The living one is put back at height 0.2 with x and z kept.
    Frame();
    EXPECT_EQ(enemies[0]->transform().position(), (Vector3{0, 0.2f, 0}));
    EXPECT_EQ(enemies[1]->transform().position(), (Vector3{3, -12, 0})) << "the dead are left alone";

    // Culled and shown again: the tree starts over from its root.
    Mark::Log().clear();
    player->transform().SetPosition({0, 1, 60});
    // At 60 units the player is beyond the limit of 40, and one frame hides the enemy without
    // marking it dead.
    Frame();
    EXPECT_FALSE(Shown(*enemies[0]));
    EXPECT_FALSE(enemies[0]->isDie);
    player->transform().SetPosition({0, 1, -10});
    Frames(2);
    EXPECT_TRUE(Shown(*enemies[0]));
    EXPECT_FALSE(Shown(*enemies[1]));
    EXPECT_EQ(Mark::Log(), (std::vector<std::string>{"live stop", "live start"}));
}

TEST_F(EnemyTest, DropsFollowTheSecondRandomStreamByWeight) {
    // The weights add up to 5: one part 骨头, three parts 月石, one part nothing, and an entry of
    // weight 0 that has no share.
    const std::vector<game::ItemWeight> table = {{"骨头", 1}, {"月石", 3}, {"", 1}, {"月石", 0}};
    Run([&](engine::Scene& s) { MakeEnemy(s, {.day = table}); });
    std::vector<std::string> landed;
    // Records what reaches the bag, in order. Each death waits for its loot to land before the
    // next, so this is also the order of the draws.
    Bag().OnAddItemEvent.Add(*this,
                             [&](const game::BagItemConfig& c, std::int32_t) { landed.push_back(c.id); });

    game::Expand::SetRandomSeed(5);
    game::Expand::SetRandomSeed2TrueRandom(77);
    // A snapshot of the first stream; an equal state after the eight deaths shows that no drop
    // advanced it.
    const engine::RandomState first = game::Expand::staticRandomState;
    for (int death = 0; death < 8; ++death) {
        ASSERT_TRUE(Kill(*enemies[0]));
        Frames(kLootLanded);
        manager->RebirthAllEnemy();
    }
    EXPECT_EQ(game::Expand::staticRandomState, first) << "the seeded stream is not drawn from";

    // The same seed replays the second stream, and drawing eight times from the same table
    // predicts the drops. The lists agree only if a death takes exactly the draws of one GetRandom
    // call and nothing else uses this stream in between.
    game::Expand::SetRandomSeed2TrueRandom(77);
    std::vector<std::string> expected;
    for (int death = 0; death < 8; ++death) {
        const game::ItemWeight picked = game::Expand::GetRandom(table, false);
        if (!picked.id.empty()) expected.push_back(picked.id);
    }
    EXPECT_EQ(landed, expected);
    // A count below eight proves that this seed does hit the empty entry, so the case is really
    // exercised.
    EXPECT_LT(landed.size(), 8u) << "the empty entry drops nothing";
}

TEST_F(EnemyTest, TheTableOfTheMomentOfDeathDecidesEvenIfDayReturnsDuringTheDissolve) {
    Run([this](engine::Scene& s) { MakeEnemy(s, {}); }, /*day=*/false);
    ASSERT_TRUE(Kill(*enemies[0]));
    // Day returns before a single frame has passed, so the drop must already be tied to the night
    // table by the hit itself.
    sky->Switch(true);
    Frames(kLootLanded);
    EXPECT_EQ(BagCount("月石"), 1);
    EXPECT_EQ(BagCount("骨头"), 0);
}

TEST_F(EnemyTest, EmptyTablesUnknownIdsAndEmptyEntriesDropNothing) {
    struct Case {
        const char* what;
        std::vector<game::ItemWeight> table;
        const char* error;  // nullptr: none
    };
    const std::vector<Case> cases = {
        {"an empty table", {}, "drop table is empty"},
        {"an id the item table lacks", {{"不存在"}}, "不存在的物品id"},
        {"one entry without an id", {{""}}, nullptr},
    };
    for (const Case& c : cases) {
        // Each case its own enemy: the runs share the world state.
        Run([&](engine::Scene& s) { MakeEnemy(s, {.name = c.what, .day = c.table}); });
        // Clears what start-up logged, so the checks below judge only messages from the kill
        // onwards.
        log.Clear();
        ASSERT_TRUE(Kill(*enemies[0])) << c.what;
        // Looked for at once and again after the full landing time, since loot that appeared and
        // was collected in between would show in the bag counts instead.
        EXPECT_TRUE(FlyingLoot().empty()) << c.what;
        Frames(kLootLanded);
        EXPECT_TRUE(FlyingLoot().empty()) << c.what;
        EXPECT_EQ(Bag().GetCount("不存在") + BagCount("骨头"), 0) << c.what;
        if (c.error)
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.what;
        else
            EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << c.what;
        EXPECT_FALSE(Shown(*enemies[0])) << c.what << ": it dies all the same";
    }
}

}  // namespace
