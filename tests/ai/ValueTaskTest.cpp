/*
 * Runs SetTempValueTask from small JSON trees on fixture enemies and reads the outcome from their
 * ActorValue. One test stacks several changes on two enemies that share a tree; the other keeps a
 * change past the stop of its tree and drops it with a second tree.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/ai/TaskFixture.h"

using namespace tasktest;

namespace {

TEST_F(TaskTest, TemporaryValuesWithoutALockerReplaceEachOtherPerEnemy) {
    // From a base of 3, the multiplication by 3 takes the place of the +2, and the +1 held by
    // "buff" joins the base before multiplying: (3 + 1) * 3 = 12. Had the +2 stayed, the result
    // would be 18.
    const auto tree = Tree(R"({"root": {"type": "Sequence", "children": [
        {"task": "SetTempValueTask", "params": {"valueName": "moveSpeed", "valueChangeType": 0, "value": 2}},
        {"task": "SetTempValueTask", "params": {"valueName": "moveSpeed", "valueChangeType": 1, "value": 3}},
        {"task": "SetTempValueTask", "params": {"valueName": "moveSpeed", "valueChangeType": 0, "value": 1,
                                                "locker": {"var": "buff"}}},
        {"task": "Mark", "params": {"name": "hold"}}]}})");
    Run([&](engine::Scene& s) {
        engine::SceneObject& buff = s.CreateObject("Buff");
        for (const char* name : {"A", "B"}) {
            game::EnemyActor& e = MakeEnemy(s, {.name = name, .moveSpeed = 3, .dayTree = tree});
            Board(e).AddVariable<engine::SceneObject*>("buff", &buff);
        }
    });
    Frame();
    for (const auto& e : enemies) {
        // The multiplication replaced the addition of the same default locker; the own locker's stays.
        EXPECT_EQ(e->actorValue->moveSpeed, (3 + 1) * 3.0f) << e->gameObject().name();
        // The path follower must receive the recomputed speed too, not just the value object.
        EXPECT_EQ(e->enemyController()->aiPath->maxSpeed, 12);
    }
}

TEST_F(TaskTest, AChangeKeptToTheEndOutlivesTheInterruptionUntilReverted) {
    game::EnemyActor& enemy = One(R"({"root": {"type": "Sequence", "children": [
        {"task": "SetTempValueTask", "params": {"valueName": "damage", "valueChangeType": 2, "value": 7,
                                                "finishRevert": true}},
        {"task": "Mark", "params": {"name": "after"}}]}})");
    game::ActorValue& value = *enemy.actorValue;
    engine::BehaviourTreeOwner& owner = *enemy.enemyController()->behaviorTree;
    Frames(3);
    EXPECT_EQ(value.damage, 7);
    EXPECT_FALSE(Logged("after start")) << "it runs until interrupted";
    owner.StopTree();
    EXPECT_EQ(value.damage, 7) << "an interruption drops nothing";

    int refreshes = 0;
    // Subscribed after the first change was made, so the count covers the revert alone.
    value.OnValueRefreshEvent.Add(*this, [&] { ++refreshes; });
    // This tree names no locker, like the first one, so it addresses the same change.
    owner.SetGraph(Tree(R"({"root": {"type": "Sequence", "children": [
        {"task": "SetTempValueTask", "params": {"valueName": "damage", "isRevert": true}},
        {"task": "Mark", "params": {"name": "reverted"}}]}})"));
    owner.StartTree();
    Frame();
    EXPECT_EQ(value.damage, 0);
    EXPECT_EQ(refreshes, 1);
    owner.RestartTree();
    Frame();
    EXPECT_EQ(refreshes, 1) << "dropping a change that is not there recomputes nothing";
}

}  // namespace
