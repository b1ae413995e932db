#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/CameraImpulseSource.h"
#include "game/actors/AttackObject.h"
#include "tests/ai/TaskFixture.h"

using namespace tasktest;
using engine::Vector3;

namespace {

class SkyAttackTest : public TaskTest {
protected:
    // An enemy whose tree is one sky attack with `params`, then a Mark "after"; its landing marker (with
    // "Bg/Range", an attack area of radius 1.5 and an impulse source) and its effect. The player stands
    // at (3, 1, -2).
    // With `nightToo` its night tree is the same one, with task objects of its own and the same marker.
    game::EnemyActor& SkyEnemy(const std::string& params, bool nightToo = false) {
        const std::string json =
            R"({"root": {"type": "Sequence", "children": [{"task": "StopPathFinding"},
                {"task": "MoveSkyAttack", "params": {"upDownAttack": {"var": "skyMarker"},
                 "efx": {"var": "skyEfx"})" +
            params + R"(}},
                {"task": "Mark", "params": {"name": "after"}}]}})";
        game::EnemyActor& enemy = One(json, [this, json, nightToo](engine::Scene& s, game::EnemyActor& e) {
            if (nightToo) e.enemyController()->behaviorTreeNight = Tree(json);
            e.actorValue->damage = 5;
            engine::SceneObject& m = s.CreateObject("Marker");
            engine::SceneObject& bg = s.CreateObject("Bg", &m.transform());
            range = &s.CreateObject("Range", &bg.transform()).transform();
            auto& sphere = m.AddComponent<engine::SphereCollider>();
            sphere.radius = 1.5f;
            sphere.isTrigger = true;
            auto& area = m.AddComponent<game::AttackObject>();
            area.attackRangeSphere = &sphere;
            area.actor = &e;
            shake = &m.AddComponent<engine::CameraImpulseSource>();
            marker = &m;
            efx = &s.CreateObject("SkyEfx");
            efx->SetActive(false);
            Board(e).AddVariable<engine::Transform*>("skyMarker", &m.transform());
            Board(e).AddVariable<engine::Transform*>("skyEfx", &efx->transform());
        });
        player->transform().SetPosition({3, 1, -2});
        return enemy;
    }
    float Height(const game::EnemyActor& e) const { return e.transform().position().y; }

    engine::SceneObject* marker = nullptr;
    engine::SceneObject* efx = nullptr;
    engine::Transform* range = nullptr;
    engine::CameraImpulseSource* shake = nullptr;
};

TEST_F(SkyAttackTest, RisesFollowsThePlayerWithAGrowingMarkerDropsAndSlams) {
    game::EnemyActor& enemy = SkyEnemy(R"(, "followTime": 3)");
    EXPECT_FALSE(marker->activeSelf()) << "hidden when the tree initialises the task";
    // Wind-up of 0.5 s, then a rise of 10 units at 10 units a second.
    Frames(33);
    EXPECT_TRUE(efx->activeSelf());
    // The marker appears when the rise ends: 10 units at 10 a second are 64 frames, and from y = 1
    // that leads to 11.
    const int rise = FramesUntil([&] { return marker->activeSelf(); }, 80);
    EXPECT_NEAR(rise, 64, 2);
    EXPECT_NEAR(Height(enemy), 11, 0.2f);

    // 96 frames are 1.5 s of the 3 s, so the scale should have grown from 0 to about 0.5.
    Frames(96);
    EXPECT_NEAR(range->localScale().x, 0.5f, 0.02f) << "halfway through the 3 s of following";
    EXPECT_EQ(enemy.transform().position().x, 3);
    EXPECT_EQ(enemy.transform().position().z, -2);
    EXPECT_EQ(marker->transform().position(), (Vector3{3, 1, -2}));
    gm->ChangeGameState(game::GameState::Pause);
    const float paused = range->localScale().x;
    Frames(20);
    EXPECT_EQ(range->localScale().x, paused) << "a pause freezes it";
    gm->ChangeGameState(game::GameState::Gaming);

    EXPECT_EQ(player->currentHealth, 100);
    // Half of the following is left, 96 frames, as the paused ones do not count; the drop adds 32.
    // The marker is hidden at the slam, which makes it the signal to wait for.
    const int follow = FramesUntil([&] { return !marker->activeSelf(); }, 200);
    EXPECT_NEAR(follow, 96 + 32, 3) << "the rest of the following and the drop of 0.5 s";
    EXPECT_EQ(player->currentHealth, 95) << "the slam";
    EXPECT_EQ(shake->impulseCount(), 1);
    EXPECT_EQ(shake->lastImpulse().velocity, (Vector3{0, -1, 0}));
    EXPECT_FALSE(efx->activeSelf());
    EXPECT_LE(Height(enemy), 1.05f);
    EXPECT_GT(Height(enemy), 0.8f);
    EXPECT_FALSE(Logged("after start"));
    // The task stays running for another 0.5 s after the slam, and the sequence moves on after
    // that.
    EXPECT_NEAR(FramesUntil([] { return Logged("after start"); }, 40), 32, 2);
}

TEST_F(SkyAttackTest, EndsWithoutTheSlamOnceItsEnemyDiedOrWasDeactivated) {
    for (const bool dies : {false, true}) {  // the death is kept: it comes last
        game::EnemyActor& enemy = SkyEnemy(dies ? "" : R"(, "followTime": 2.5)");
        // Wind-up, rise and 20 frames of following: the attack is cut off in the air with its
        // marker shown.
        Frames(32 + 64 + 20);
        ASSERT_TRUE(marker->activeSelf());
        if (dies) {
            ASSERT_TRUE(Kill(enemy));
        } else {
            manager->enemiesPerFrame = 0;  // culling would show it again at once
            enemy.gameObject().SetActive(false);
        }
        Frames(2);
        EXPECT_FALSE(marker->activeSelf()) << dies;
        EXPECT_FALSE(efx->activeSelf()) << dies;
        // Longer than the rest of the following, the drop and the closing wait together, so a slam
        // still to come would show up here.
        Frames(64 * 5);
        EXPECT_EQ(player->currentHealth, 100) << dies;
        EXPECT_EQ(shake->impulseCount(), 0) << dies;
    }
}

TEST_F(SkyAttackTest, WithoutSpeedsItMovesAtOnceAndANewStartBeginsAgainFromTheWindUp) {
    game::EnemyActor& enemy = SkyEnemy(R"(, "flySpeed": 0, "downTime": 0)");
    // 8 frames past the wind-up: with a speed of 0 the rise is skipped and the following has begun
    // at the starting height.
    Frames(40);
    EXPECT_TRUE(marker->activeSelf()) << "no rise";
    EXPECT_NEAR(Height(enemy), 1, 1e-4f);

    // Interrupts the first run during its following. Had that run lived on beside the new one,
    // there would be two impulses below.
    enemy.enemyController()->behaviorTree->RestartTree();
    const int frames = FramesUntil([] { return Logged("after start"); }, 400);
    EXPECT_NEAR(frames, 32 + 192 + 32, 3) << "wind-up, following, a drop of no time, wind-up";
    EXPECT_EQ(shake->impulseCount(), 1) << "the first run was ended by the second start";
    EXPECT_EQ(player->currentHealth, 95);

    // A restart of the tree does not initialise the task again: it keeps the parts it found while the
    // marker was shown, and slams again.
    Frames(40);
    sky->Switch(true);
    // One whole run, 256 frames, and 4 to spare for the changes of phase.
    Frames(32 + 192 + 32 + 4);
    EXPECT_EQ(shake->impulseCount(), 2);
    EXPECT_EQ(player->currentHealth, 90);
}

// An enemy's day and night trees share one marker: the task that initialises second finds it hidden by
// the first, and still finds its slam area on it.
TEST_F(SkyAttackTest, ASlamAreaIsFoundOnAMarkerAlreadyHidden) {
    SkyEnemy("", true);
    ASSERT_FALSE(marker->activeSelf()) << "the day's task hid it";
    sky->Switch(false);  // the night tree's task initialises now
    Frames(32 + 64 + 192 + 32 + 8);
    EXPECT_EQ(shake->impulseCount(), 1);
    EXPECT_EQ(player->currentHealth, 95) << "the night's slam hurts";
}

}  // namespace
