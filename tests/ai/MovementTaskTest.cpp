/*
 * Runs movement tasks on a real agent and checks where the enemy goes, where it ends up and what
 * following state it keeps. Wandering is judged by the destinations sampled from the agent after
 * each frame, charges by the final position after a counted number of ticks. Following is state on
 * the enemy controller rather than in the task, so it is checked after the task that set it has
 * ended. Time is counted in frames of 1/64 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/ai/TaskFixture.h"

using namespace tasktest;
using engine::Vector3;

namespace {

// Leaves out height, because an enemy's centre stands at y = 1 while the points compared with it
// may lie on the ground.
float Across(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The agent's destinations over `frames` frames, each once, in order.
template <class Step>
std::vector<Vector3> Destinations(const engine::NavMeshAgent& agent, int frames, Step step) {
    std::vector<Vector3> seen;
    for (int i = 0; i < frames; ++i) {
        step();
        // Compares with the last entry alone: a destination held for many frames is stored once,
        // but one returned to after another is stored again.
        if (agent.hasDestination() && (seen.empty() || !(seen.back() == agent.destination())))
            seen.push_back(agent.destination());
    }
    return seen;
}

TEST_F(TaskTest, WanderingPicksPointsAroundItsCentreAndWritesTheStartAsCentre) {
    game::EnemyActor& enemy = One(
        R"({"root": {"task": "WanderAtPointTask", "params": {"initPositonIsPoint": true,
            "position": {"var": "centre"}, "distance": 3}}})",
        [](engine::Scene&, game::EnemyActor& e) { Board(e).AddVariable("centre", Vector3{}); }, {5, 0, 5});
    // The start was given as y = 0; the centre comes back with y = 1, the height of the enemy's
    // own position.
    EXPECT_EQ(Board(enemy).GetValue<Vector3>("centre"), (Vector3{5, 1, 5})) << "the bound centre is written";
    const engine::NavMeshAgent& agent = *enemy.enemyController()->aiPath;
    const auto seen = Destinations(agent, 64 * 20, [this] { Frame(); });
    EXPECT_GE(seen.size(), 4u) << "a new point at each arrival";
    // The extra 0.0001 absorbs float rounding for points on the rim of the circle.
    for (const Vector3& d : seen) EXPECT_LE(Across(d, {5, 0, 5}), 3.0001f);
    EXPECT_TRUE(enemy.enemyController()->aiPathEnable);

    // A radius of 0 sends it to the centre, and there again once it stands there.
    game::EnemyActor& still = One(R"({"root": {"task": "WanderAtPointTask", "params": {
        "position": [2, 1, 2], "distance": 0}}})");
    Frames(64 * 3);
    EXPECT_EQ(still.enemyController()->aiPath->destination(), (Vector3{2, 1, 2}));
    EXPECT_LT(Across(still.transform().position(), {2, 0, 2}), 0.01f);
}

TEST_F(TaskTest, WanderingAroundAPointThatCannotBeReachedGoesOnPicking) {
    game::EnemyActor& enemy =
        One(R"({"root": {"task": "WanderAtPointTask", "params": {"position": [8, 1, 0], "distance": 0.5}}})",
            [](engine::Scene& s, game::EnemyActor&) {
                // The box covers x from 6 to 10 and z from -2 to 2, so any point within 0.5 of its
                // centre lies inside it and no path can reach one.
                engine::SceneObject& rock = s.CreateObject("Rock");
                rock.transform().SetPosition({8, 1, 0});
                rock.AddComponent<engine::BoxCollider>().size = {4, 2, 4};
            });
    const engine::NavMeshAgent& agent = *enemy.enemyController()->aiPath;
    const auto seen = Destinations(agent, 64 * 8, [this] { Frame(); });
    EXPECT_GE(seen.size(), 3u) << "the end of a partial path counts as arrived";
    // The near face is 2 from the centre, so a value between 2 and 3 means the enemy stopped right
    // beside the rock.
    const float off = Across(enemy.transform().position(), {8, 0, 0});
    EXPECT_GT(off, 2) << "outside the rock";
    EXPECT_LT(off, 3) << "at its side";
    for (const auto& error : log.Texts(engine::LogLevel::Error)) ADD_FAILURE() << error;
}

TEST_F(TaskTest, ChargesRunAcrossTheGroundForTheirTime) {
    struct Case {
        const char* what;
        Vector3 target;
        bool revert;
        float x;
    };
    // Ticks 1 to 31 of 1/64 s move; the 32nd reaches 0.5 s and ends without moving.
    const float full = 10 * 31 / 64.0f;
    // The direction is normalised in 3D before its height is dropped: from (0, 1, 0) to (3, 5, 0)
    // is (3, 4, 0), of length 5, which leaves 3/5 across. A target at the same place gives no
    // direction, yet the charge still takes its full time.
    const std::vector<Case> cases = {
        {"3 across and 4 up: 0.6 of the speed", {3, 5, 0}, false, 0.6f * full},
        {"away from the target", {3, 5, 0}, true, -0.6f * full},
        {"a target where it stands", {0, 1, 0}, false, 0},
    };
    for (const Case& c : cases) {
        game::EnemyActor& enemy =
            One(std::string(R"({"root": {"type": "Sequence", "children": [{"task": "RushMoveTask", "params": {
                "rushTime": 0.5, "rushSpeed": 10, "targetPosition": {"var": "target"}, "revertDir": )") +
                    (c.revert ? "true" : "false") + R"(}}, {"task": "Mark", "params": {"name": "after"}}]}})",
                [&](engine::Scene& s, game::EnemyActor& e) {
                    engine::SceneObject& target = s.CreateObject("Target");
                    target.transform().SetPosition(c.target);
                    Board(e).AddVariable<engine::Transform*>("target", &target.transform());
                });
        Frames(31);
        EXPECT_FALSE(Logged("after start")) << c.what;
        // Goes past the 32nd tick, so the position check also shows that nothing moves once the
        // charge is over.
        Frames(2);
        EXPECT_TRUE(Logged("after start")) << c.what;
        const Vector3 p = enemy.transform().position();
        EXPECT_NEAR(p.x, c.x, 1e-3f) << c.what;
        EXPECT_EQ(p.z, 0) << c.what;
        EXPECT_EQ(p.y, 1) << c.what << ": no gravity, no rise";
    }
}

TEST_F(TaskTest, FollowingThePlayerOutlivesTheTaskUntilATaskSwitchesItOff) {
    game::EnemyActor& chaser = One(R"({"root": {"type": "Sequence", "children": [
        {"task": "MoveToPlayer"}, {"task": "Mark", "params": {"name": "hold"}}]}})");
    Frame();
    EXPECT_TRUE(Logged("hold start")) << "it ends in its first tick";
    Frames(64);
    // The task ended 64 frames earlier; the target left on the controller is what drives the walk.
    EXPECT_LT(chaser.transform().position().z, -2.5f) << "and the enemy keeps walking toward the player";
    EXPECT_EQ(chaser.enemyController()->aiPathTarget.Get(), &player->transform());

    game::EnemyActor& stopped = One(R"({"root": {"type": "Sequence", "children": [
        {"task": "MoveToPlayer"}, {"task": "StopPathFinding"},
        {"task": "Mark", "params": {"name": "hold"}}]}})");
    Frames(64);
    EXPECT_FALSE(stopped.enemyController()->aiPathEnable);
    EXPECT_EQ(stopped.enemyController()->aiPathTarget.Get(), nullptr);
    // Equal to the start exactly: both tasks run before the enemy takes a first step.
    EXPECT_EQ(stopped.transform().position(), (Vector3{0, 1, 0}));
}

}  // namespace
