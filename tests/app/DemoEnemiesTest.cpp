// The demo level's enemies at work in the real start-up: registered and running their trees from the
// tree files, the tree swaps of start-up, deaths and the revival as the summary counts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DemoLevel.h"
#include "app/Program.h"
#include "game/actors/EnemyActor.h"
#include "game/actors/EnemyController.h"
#include "game/actors/EnemyManager.h"
#include "game/core/GM.h"
#include "game/save/SaveManager.h"
#include "game/world/SceneSetup.h"
#include "tests/support/TestWorld.h"

namespace {

class DemoEnemiesTest : public testsupport::EngineTest {
protected:
    DemoEnemiesTest() { game::SaveManager::Reset(); }
    ~DemoEnemiesTest() override { game::SaveManager::Reset(); }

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

}  // namespace
