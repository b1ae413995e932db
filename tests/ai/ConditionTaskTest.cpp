/*
 * Builds behaviour trees from JSON text, runs them for a set number of frames and reads which
 * leaves started, or when. The distance test packs its cases into one tree and needs a single
 * frame; the cooldown test builds a tree per case and measures the gaps between stamps. The JSON
 * refers to blackboard variables by name, so the setup callback given to One must add them under
 * the same names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ai/TaskFixture.h"

using namespace tasktest;
using engine::Vector3;

namespace {

TEST_F(TaskTest, DistanceConditionsCompareSquaredDistancesAcrossTheGroundOrIn3D) {
    struct Case {
        // Serves as object name, blackboard variable and Mark name at once, so two cases must not
        // share one.
        const char* name;
        Vector3 target;  // the enemy's centre is at (0, 1, 0)
        std::string params;
        bool expected;
    };
    // Without params the check is "closer than 10" on the ground: 9.9 passes though the target is
    // 5 higher, while in 3D it is about 11.1 away and fails. Equality has a tolerance on the
    // squares: 1.99 gives 3.9601, 0.04 from 4, and passes; 1.98 gives 3.9204, 0.08 away, and
    // fails.
    const std::vector<Case> cases = {
        {"heightIgnored", {9.9f, 6, 0}, "", true},
        {"heightCounts", {9.9f, 6, 0}, R"(, "ignoreYpos": false)", false},
        {"equalFarBelow", {1.98f, 1, 0}, R"(, "checkType": 0, "distance": 2)", false},
        {"equalBelow", {1.99f, 1, 0}, R"(, "checkType": 0, "distance": 2)", true},
        {"equalAbove", {2.01f, 1, 0}, R"(, "checkType": 0, "distance": 2)", true},
        {"equalFarAbove", {2.02f, 1, 0}, R"(, "checkType": 0, "distance": 2)", false},
        {"greater", {3, 1, 0}, R"(, "checkType": 1, "distance": 2)", true},
        {"greaterAtIt", {2, 1, 0}, R"(, "checkType": 1, "distance": 2)", false},
        {"lessAtIt", {2, 1, 0}, R"(, "checkType": 2, "distance": 2)", false},
        {"greaterOrEqualAtIt", {2, 1, 0}, R"(, "checkType": 3, "distance": 2)", true},
        {"lessOrEqualAtIt", {2, 1, 0}, R"(, "checkType": 4, "distance": 2)", true},
    };
    // Every case is a gate of one parallel: its leaf starts when its condition holds.
    std::string children;
    for (const Case& c : cases) {
        children += std::string(children.empty() ? "" : ",") + R"({"type": "ConditionGate", "condition": )" +
                    R"({"task": "CheckDistanceCondition", "params": {"checkTarget": {"var": ")" + c.name +
                    "\"}" + c.params + R"(}}, "child": {"task": "Mark", "params": {"name": ")" + c.name +
                    "\"}}}";
    }
    children += R"(,{"type": "ConditionGate", "condition": {"task": "CheckDistanceCondition",
        "params": {"checkTarget": {"var": "nobody"}}},
        "child": {"task": "Mark", "params": {"name": "nobody"}}})";
    One(R"({"root": {"type": "Parallel", "policy": "firstSuccess", "children": [)" + children + "]}}",
        [&](engine::Scene& s, game::EnemyActor& enemy) {
            for (const Case& c : cases) {
                engine::SceneObject& target = s.CreateObject(c.name);
                target.transform().SetPosition(c.target);
                Board(enemy).AddVariable<engine::SceneObject*>(c.name, &target);
            }
            // The variable exists but holds null, which differs from a name the blackboard does
            // not know.
            Board(enemy).AddVariable("nobody", nullptr);
        });
    Frame();
    for (const Case& c : cases) EXPECT_EQ(Logged(std::string(c.name) + " start"), c.expected) << c.name;
    EXPECT_FALSE(Logged("nobody start")) << "no target, no distance";
}

TEST_F(TaskTest, CooldownsAreTrueOncePerCooldownAfterAFirstQuarter) {
    struct Case {
        const char* what;
        std::string params;
        // The first wait is a quarter of the cooldown: 4 gives 1 s, and 2 to 3 gives 0.5 to 0.75
        // s, hence the bound of first * 1.5 below.
        double first, gapMin, gapMax;  // seconds
    };
    const std::vector<Case> cases = {
        {"a fixed cooldown", R"("CD": 4)", 1, 4, 4},
        {"no range maximum: the fixed one", R"("CD": 4, "rangeCDMin": 2)", 1, 4, 4},
        {"a range", R"("rangeCDMin": 2, "rangeCDMax": 3)", 0.5, 2, 3},
    };
    for (const Case& c : cases) {
        // The stamps are static and would carry over from the previous case.
        Stamp::Times().clear();
        One(R"({"root": {"type": "Repeat", "child": {"type": "ConditionGate",
              "condition": {"task": "IsCDComplete", "params": {)" +
            c.params + R"(}},
              "child": {"task": "Stamp"}}}})");
        const double initialised = engine::Time::time();
        // In 12 s a cooldown of 4 fires at 1, 5 and 9 s, just the three stamps asserted below.
        Frames(64 * 12);
        const std::vector<double>& t = Stamp::Times();
        ASSERT_GE(t.size(), 3u) << c.what;
        const double frame = 1.0 / 64;
        if (c.gapMin == c.gapMax) {
            // Sums of 1/64 s are exact in binary, so the time can be compared without slack.
            EXPECT_DOUBLE_EQ(t[0] - initialised, c.first) << c.what;
        } else {
            EXPECT_GE(t[0] - initialised, c.first - frame) << c.what;
            EXPECT_LE(t[0] - initialised, c.first * 1.5 + frame) << c.what;
        }
        for (std::size_t i = 1; i < t.size(); ++i) {
            EXPECT_GE(t[i] - t[i - 1], c.gapMin) << c.what << " " << i;
            // A random cooldown can run out between two frames and is noticed at the next, so the
            // upper bound gets one frame of slack.
            EXPECT_LE(t[i] - t[i - 1], c.gapMax + frame) << c.what << " " << i;
        }
    }
}

}  // namespace
