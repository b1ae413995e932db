// The demo level's enemies at work in the real start-up: registered and running their trees from the
// tree files, the tree swaps of start-up, deaths and the revival as the summary counts them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/DemoLevel.h"
#include "app/Program.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "game/actors/AttackObject.h"
#include "game/actors/EnemyActor.h"
#include "game/actors/EnemyController.h"
#include "game/actors/EnemyManager.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/core/GM.h"
#include "game/save/SaveManager.h"
#include "game/world/SceneSetup.h"
#include "tests/support/TestWorld.h"

namespace {

class DemoEnemiesTest : public testsupport::EngineTest {
protected:
    // An absent key gives "none", which differs from each count expected below and so fails the
    // comparison.
    static std::string SummaryValue(const std::string& key) {
        for (const auto& [k, v] : app::Summary(0))
            if (k == key) return v;
        return "none";
    }
    static game::EnemyManager& Manager() {
        return dynamic_cast<game::EnemyManager&>(*game::GM::ins->enemyManager);
    }
};

TEST_F(DemoEnemiesTest, EnemiesRegisterRunTheirTreesSwapTwiceAtStartUpAndCountTheirDeaths) {
    // Every tree swap recomputes the enemy's values once; by day the trees make no value changes.
    // Started by day (the level starts by night), where the trees make no value changes, so the
    // count shows the swaps alone.
    std::vector<int> swaps;
    LoadScene([&](engine::Scene& s) {
        app::BuildDemoLevel(s);
        s.FindObjectOfType<game::SceneSetup>()->isDay = true;
        for (game::EnemyActor* enemy : s.FindObjectsOfType<game::EnemyActor>()) {
            const std::size_t i = swaps.size();
            swaps.push_back(0);
            enemy->actorValue->OnValueRefreshEvent.Add(*this, [&swaps, i] { ++swaps[i]; });
        }
    });
    ASSERT_GE(swaps.size(), 4u);
    EXPECT_EQ(swaps, std::vector<int>(swaps.size(), 1)) << "the swap of each enemy's initialisation";
    Frames(4);
    EXPECT_EQ(swaps, std::vector<int>(swaps.size(), 2)) << "and the one of the day/night state's first frame";

    game::EnemyManager& manager = Manager();
    ASSERT_EQ(manager.enemies.size(), swaps.size());
    int bosses = 0;
    for (const auto& enemy : manager.enemies) {
        const game::EnemyController& c = *enemy->enemyController();
        ASSERT_TRUE(c.behaviorTreeDay && c.behaviorTreeNight) << enemy->gameObject().name();
        EXPECT_EQ(c.behaviorTree->graph(), c.behaviorTreeDay);
        EXPECT_TRUE(c.behaviorTree->isRunning());
        bosses += enemy->isBoss;
    }
    EXPECT_EQ(bosses, 1);
    const std::string total = std::to_string(manager.enemies.size());
    EXPECT_EQ(SummaryValue("enemies"), total + "/" + total);
    EXPECT_EQ(SummaryValue("kills"), "0");

    game::GM::ins->sceneSetup->ChangeDay(false, 0.1f);
    Frames(16);
    for (const auto& enemy : manager.enemies)
        EXPECT_EQ(enemy->enemyController()->behaviorTree->graph(),
                  enemy->enemyController()->behaviorTreeNight);

    game::EnemyActor* boss = nullptr;
    for (const auto& enemy : manager.enemies)
        if (enemy->isBoss) boss = enemy.Get();
    ASSERT_TRUE(boss->TakeDamage({1e6f, {1, 0, 0}, game::Group::Friendly}));
    ASSERT_TRUE(manager.enemies[0]->TakeDamage({1e6f, {1, 0, 0}, game::Group::Friendly}));
    Frames(30);
    const int size = static_cast<int>(manager.enemies.size());
    EXPECT_EQ(SummaryValue("enemies"), std::to_string(size - 2) + "/" + total);
    EXPECT_EQ(SummaryValue("kills"), "2");
    manager.RebirthAllEnemy();
    EXPECT_EQ(SummaryValue("enemies"), std::to_string(size - 1) + "/" + total) << "the boss stays dead";
    EXPECT_EQ(SummaryValue("kills"), "2");
}

TEST_F(DemoEnemiesTest, TheLevelsEnemiesStandWhereTheTablesPlaceThemWithTheirKindsStats) {
    struct Built {
        std::string name;
        engine::Vector3 at;
        float maxHealth, damage, moveSpeed;
        bool boss;
        float reach;  // the claw's or the slam's radius; 0 for a gun
        float delay;  // the claw's
        std::vector<std::pair<std::string, float>> day, night;
        bool operator==(const Built&) const = default;
    };
    const auto drops = [](const std::vector<game::ItemWeight>& list) {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& d : list) out.emplace_back(d.id, d.weight);
        return out;
    };
    std::vector<Built> built;
    LoadScene([&](engine::Scene& s) {
        app::BuildDemoLevel(s);
        for (game::EnemyActor* enemy : s.FindObjectsOfType<game::EnemyActor>(true)) {
            const std::string& name = enemy->gameObject().name();
            const game::AttackObject* area = nullptr;
            for (const engine::Transform* child : enemy->transform().Children())
                if (child->gameObject().name() == "Claw")
                    area = child->gameObject().GetComponent<game::AttackObject>();
            if (engine::SceneObject* marker = s.Find(name + "_SkyMarker"))
                area = marker->GetComponent<game::AttackObject>();
            const game::ActorValue& v = *enemy->actorValue;
            built.push_back({name, enemy->transform().position(), v.maxHealth, v.damage, v.moveSpeed,
                             enemy->isBoss, area ? area->attackRangeSphere->radius.get() : 0.0f,
                             area ? area->attackDelay : 0, drops(enemy->dayDropConfigs),
                             drops(enemy->nightDropConfigs)});
        }
    });
    // As the level stood when its enemies were written in code; a body stands 1 above its feet.
    const std::vector<Built> expected = {
        {"Wolf",
         {0, 1, 17},
         30,
         10,
         2.5f,
         false,
         1.5f,
         0.15f,
         {{"兽骨", 3}, {"日光石", 1}, {"", 1}},
         {{"兽骨", 2}, {"月光石", 2}}},
        {"Wolf",
         {18, 1, -8},
         30,
         10,
         2.5f,
         false,
         1.5f,
         0.15f,
         {{"兽骨", 3}, {"日光石", 1}, {"", 1}},
         {{"兽骨", 2}, {"月光石", 2}}},
        {"Archer", {8, 1, 22}, 20, 8, 2, false, 0, 0, {{"日光石", 2}, {"", 1}}, {{"月光石", 2}, {"", 1}}},
        {"Harpy", {20, 1, 14}, 40, 20, 2, false, 2, 0, {{"兽骨", 1}, {"日光石", 1}}, {{"月光石", 1}}},
        {"Guardian", {14, 1, 26}, 120, 15, 3, true, 1.8f, 0.2f, {{"东侧钥匙", 1}}, {{"东侧钥匙", 1}}},
    };
    ASSERT_EQ(built.size(), expected.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(built[i].name);
        EXPECT_EQ(built[i].at, expected[i].at);
        EXPECT_TRUE(built[i] == expected[i]);
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "enemy"));
}

// The real level, loaded as the program loads it.
class DemoLevelEnemiesTest : public DemoEnemiesTest {
protected:
    DemoLevelEnemiesTest() {
        app::RegisterScenes();
        EXPECT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
        Frames(2);
    }
    static game::PlayerActor& Player() { return *game::GM::ins->playerActor; }
    void SetDay(bool day) {
        game::GM::ins->sceneSetup->ChangeDay(day, 0.1f);
        Frames(16);
        ASSERT_EQ(game::GM::ins->sceneSetup->IsDay(), day);
    }
    // Puts the player at `to`, then steps the frame that performs the move.
    void Teleport(engine::Vector3 to) {
        Player().playerController()->SetPosition(to);
        Frames(2);
    }
    // The level's enemy of that name alone: every other one is killed.
    game::EnemyActor& Alone(const std::string& name) {
        game::EnemyActor* alone = nullptr;
        for (const auto& enemy : Manager().enemies) {
            if (!alone && enemy->gameObject().name() == name)
                alone = enemy.Get();
            else
                EXPECT_TRUE(enemy->TakeDamage({1e6f, {1, 0, 0}, game::Group::Friendly}));
        }
        EXPECT_TRUE(alone) << name;
        return *alone;
    }
};

struct Reach {
    const char* name;
    float reach;  // west of the enemy, inside the distance at which its trees go for the player
    bool day;
};

void PrintTo(const Reach& r, std::ostream* os) {
    *os << r.name << (r.day ? " by day" : " by night");
}

class EnemyReachTest : public DemoLevelEnemiesTest, public ::testing::WithParamInterface<Reach> {};

// An idle player within each kind's reach is hurt by it, by day and by night.
TEST_P(EnemyReachTest, AnIdlePlayerWithinItsReachIsHurt) {
    const Reach& c = GetParam();
    SetDay(c.day);
    const game::EnemyActor& enemy = Alone(c.name);
    const engine::Vector3 at = enemy.transform().position();
    Teleport({at.x - c.reach, 1, at.z});
    const float full = Player().currentHealth;
    for (int frames = 0; Player().currentHealth >= full && frames < 64 * 10; ++frames) Frame();
    EXPECT_LT(Player().currentHealth, full) << "not hurt in 10 s";
}

INSTANTIATE_TEST_SUITE_P(DemoLevel, EnemyReachTest,
                         ::testing::Values(Reach{"Wolf", 4, true}, Reach{"Wolf", 4, false},
                                           Reach{"Archer", 6, true}, Reach{"Archer", 6, false},
                                           Reach{"Harpy", 6, true}, Reach{"Harpy", 6, false},
                                           Reach{"Guardian", 4, true}, Reach{"Guardian", 4, false}),
                         [](const ::testing::TestParamInfo<Reach>& param) {
                             return std::string(param.param.name) + (param.param.day ? "ByDay" : "ByNight");
                         });

// A flyer set down onto the player reborn at a save point (its attack went on while the player lay
// dead, and the revival put it on the ground) shoves the player aside once, no further.
TEST_F(DemoLevelEnemiesTest, AFlyerLandingOnARebornPlayerShovesItAsideNoMore) {
    SetDay(false);
    game::EnemyActor& harpy = Alone("Harpy");
    ASSERT_TRUE(Player().TakeDamage({1e6f, {1, 0, 0}, game::Group::Enemy}));
    int frames = 0;
    while ((Player().isDie || game::GM::ins->currentGameState != game::GameState::Gaming) &&
           frames < 64 * 10) {
        Frame();
        ++frames;
    }
    ASSERT_FALSE(Player().isDie);
    Frames(2);
    const engine::Vector3 reborn = Player().transform().position();
    for (int i = 0; i < 64; ++i) {
        const engine::Vector3 p = Player().transform().position();
        harpy.transform().SetPosition({p.x, harpy.transform().position().y, p.z});
        Frame();
    }
    const engine::Vector3 moved = Player().transform().position() - reborn;
    EXPECT_LE(std::hypot(moved.x, moved.z), 0.8f + 1e-3f) << "no further than out of the overlap";
    EXPECT_GT(std::hypot(moved.x, moved.z), 0.7f) << "shoved aside";
}

}  // namespace
