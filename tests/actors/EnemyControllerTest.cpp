/*
 * Checks how an enemy's controller ties its navigation agent, behaviour tree, values and facing
 * together. Each test builds a world with Run, which stops before the first frame, so a check
 * placed before the first Frame sees only what initialisation did. Mark leaves write the starts
 * and stops of a tree to one static log that Run does not clear, so a test that reuses it must
 * clear it or expect the older entries. Run also refills the list of enemies, so references to an
 * enemy have to be taken again after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/actors/EnemyFixture.h"

using namespace enemytest;
using engine::LogLevel;
using engine::Vector3;

namespace {

using Log = std::vector<std::string>;

// No frame has run when the blackboard is read, so the values must come from initialisation and
// not from a task. MakeEnemy raises the feet by 1, which turns {3, 0, 4} into {3, 1, 4}.
TEST_F(EnemyTest, InitialisationWritesTheBlackboardBeforeTheTreeStarts) {
    Run([this](engine::Scene& s) { MakeEnemy(s, {.at = {3, 0, 4}, .dayTree = MarkTree("day")}); });
    game::EnemyActor& enemy = *enemies[0];
    const auto* bb = enemy.GetComponent<engine::Blackboard>();
    EXPECT_EQ(bb->GetValue<game::EnemyActor*>("selfActor"), &enemy);
    EXPECT_EQ(bb->GetValue<Vector3>("initPosition"), (Vector3{3, 1, 4}));
    EXPECT_EQ(enemy.enemyController()->initPosition, (Vector3{3, 1, 4}));
    EXPECT_FALSE(enemy.enemyController()->aiPath->enabled())
        << "following is off until a task switches it on";
    Frame();
    EXPECT_EQ(Mark::Log(), (Log{"day start"}));
}

TEST_F(EnemyTest, ADayNightChangeSwapsTheTreeOnceAndDropsTemporaryValues) {
    Run([this](engine::Scene& s) {
        MakeEnemy(s, {.moveSpeed = 3, .dayTree = MarkTree("day"), .nightTree = MarkTree("night")});
    });
    game::EnemyActor& enemy = *enemies[0];
    game::ActorValue& value = *enemy.actorValue;
    engine::NavMeshAgent& agent = *enemy.enemyController()->aiPath;
    Frame();
    // Repeated revivals must not add further reactions to the day change; the swap count below
    // would then exceed one.
    for (int i = 0; i < 3; ++i) manager->RebirthAllEnemy();
    Frame();
    const engine::OwnerToken buff = engine::OwnerToken::New("buff");
    value.ChangeValueTemporary("moveSpeed", 2.0f, game::ValueChangeType::multi, buff, true);
    EXPECT_EQ(agent.maxSpeed, 6);
    int swaps = 0;  // every swap recomputes the values once
    // Added after the revivals and the buff, so the recomputations they cause are not counted.
    value.OnValueRefreshEvent.Add(*this, [&] { ++swaps; });
    Mark::Log().clear();

    // The change is raised inside Switch, so values and agent speed are checked before a frame
    // runs; the trees' log is read after one.
    sky->Switch(false);
    EXPECT_EQ(swaps, 1) << "one swap per change after three revivals";
    EXPECT_EQ(value.moveSpeed, 3);
    EXPECT_EQ(agent.maxSpeed, 3) << "the agent slows down at once";
    Frame();
    EXPECT_EQ(Mark::Log(), (Log{"day stop", "night start"}));

    sky->Switch(true);
    Frame();
    EXPECT_EQ(swaps, 2);
    EXPECT_EQ(Mark::Log(), (Log{"day stop", "night start", "night stop", "day start"}));
}

TEST_F(EnemyTest, ARefusedTreeLeavesTheEnemyOnItsOtherTree) {
    const auto refused = Tree(R"({"root": {"task": "Nope"}})");
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Refused behaviour tree"));
    Run([&](engine::Scene& s) { MakeEnemy(s, {.dayTree = MarkTree("day"), .nightTree = refused}); });
    Frame();
    // With no night tree to change to, the swap stops the day tree and starts it again, hence the
    // second "day start".
    sky->Switch(false);
    Frame();
    EXPECT_EQ(Mark::Log(), (Log{"day start", "day stop", "day start"}));
}

TEST_F(EnemyTest, KnockBackPushesFasterForHitsFromFartherAway) {
    // The window is 0.1 s: the six frames of 1/64 s after the hit push.
    for (const float distance : {2.0f, 4.0f}) {
        Run([this](engine::Scene& s) { MakeEnemy(s, {.at = {0, 0, 0}}); });
        game::EnemyActor& enemy = *enemies[0];
        Frame();
        ASSERT_TRUE(enemy.TakeDamage({1, {distance, 0, 0}, game::Group::Friendly}));
        Frames(20);
        const Vector3 p = enemy.transform().position();
        // The push speed is half the length of the hit's direction vector: 2 gives 1 unit/s, and
        // 6/64 s of it moves the enemy 0.09375; 4 gives 0.1875.
        EXPECT_NEAR(p.x, distance * 0.5f * 6 / 64, 1e-4f) << distance;
        EXPECT_EQ(p.z, 0) << distance;
    }
}

TEST_F(EnemyTest, FacingFollowsTheVelocityBeyondItsThresholdOutsideTheSwitchBlock) {
    struct Case {
        float speed;
        bool facesRight;
    };
    // The two speeds bracket the threshold: at 0.15 the enemy walks left yet keeps facing right,
    // at 0.25 it turns.
    for (const Case c : {Case{0.15f, true}, Case{0.25f, false}}) {
        Run([&](engine::Scene& s) {
            MakeEnemy(s, {.at = {0, 0, 0}, .moveSpeed = c.speed, .lookAtVelocity = true});
        });
        game::EnemyController& controller = *enemies[0]->enemyController();
        controller.SetFaceDir(true);
        controller.SetAITargetPoint({-10, 1, 0});
        controller.SetAIPathEnable(true);
        Frames(16);
        EXPECT_EQ(controller.faceDirIsRight, c.facesRight) << c.speed;
    }

    Run([&](engine::Scene& s) { MakeEnemy(s, {.at = {0, 0, 0}, .moveSpeed = 4, .lookAtVelocity = true}); });
    game::EnemyController& controller = *enemies[0]->enemyController();
    Frames(8);
    controller.SetFaceDir(true);
    controller.SetAITargetPoint({-10, 1, 0});
    controller.SetAIPathEnable(true);
    // Two frames are about 0.031 s, inside the block; the four that follow bring it to about 0.094
    // s, past its end.
    Frames(2);
    EXPECT_TRUE(controller.faceDirIsRight) << "blocked for 0.06 s after following was switched on";
    Frames(4);
    EXPECT_FALSE(controller.faceDirIsRight);

    // Off and on again in one frame, as a task that stops hands over to the next: no block.
    Frames(8);
    controller.SetFaceDir(true);
    controller.SetAIPathEnable(false);
    controller.SetAIPathEnable(true);
    // One frame is shorter than the block, so a block begun by this switch would still hold the
    // face to the right.
    Frame();
    EXPECT_FALSE(controller.faceDirIsRight);
}

TEST_F(EnemyTest, WithFollowingOffTheAgentStandsWhateverItsDestination) {
    Run([this](engine::Scene& s) { MakeEnemy(s, {.at = {0, 0, 0}}); });
    game::EnemyController& controller = *enemies[0]->enemyController();
    controller.SetAITargetPoint({5, 1, 0});
    Frames(30);
    EXPECT_EQ(enemies[0]->transform().position(), (Vector3{0, 1, 0}));
    controller.SetAIPathEnable(true);
    Frames(30);
    EXPECT_GT(enemies[0]->transform().position().x, 1);
    controller.SetAIPathEnable(false);
    // Taken before another frame runs, so the exact comparison below also rules out any coasting
    // after the stop.
    const Vector3 stopped = enemies[0]->transform().position();
    Frames(30);
    EXPECT_EQ(enemies[0]->transform().position(), stopped);
    EXPECT_TRUE(controller.aiPath->isStopped);
}

}  // namespace
