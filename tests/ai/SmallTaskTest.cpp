/*
 * Covers the short tasks one by one: attack areas, health, animation, guns, turning, panels and
 * the labels shown for them. The usual pattern is a sequence of the task under test and a Mark, so
 * the Mark's start tells that the task ended with success, and the frame it appears in tells how
 * long that took. Objects a task needs are created in the setup callback and passed through the
 * blackboard. The label test builds tasks straight from the registry and needs no scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/actors/AttackObject.h"
#include "game/actors/GunBehavior.h"
#include "game/ai/AttackTask.h"
#include "game/ai/CheckDistanceCondition.h"
#include "game/ai/GunShootTask.h"
#include "game/ai/IsCDComplete.h"
#include "game/ai/MecanimSetBool.h"
#include "game/ai/PlayAnim.h"
#include "game/ai/RushMoveTask.h"
#include "game/ai/SetTempValueTask.h"
#include "game/ai/ShowUIPanelTask.h"
#include "tests/ai/TaskFixture.h"

using namespace tasktest;
using engine::LogLevel;
using engine::Vector3;

namespace {

// `first` then a Mark "after", as one sequence.
std::string ThenAfter(const std::string& first) {
    return R"({"root": {"type": "Sequence", "children": [)" + first +
           R"(, {"task": "Mark", "params": {"name": "after"}}]}})";
}

TEST_F(TaskTest, AttackTasksStartWhenAskedToStartAndStopAndDoNothingUnasked) {
    game::AttackObject* claw = nullptr;
    // The first task asks for start and stop together; the second sets neither and runs in the
    // same frame, so it would show if a task without a request changed the area.
    One(ThenAfter(R"({"task": "AttackTask", "params": {"attackObj": {"var": "claw"}, "startAttack": true,
            "stopAttack": true, "isUpdateAttack": true}},
        {"task": "AttackTask", "params": {"attackObj": {"var": "claw"}}})"),
        [&](engine::Scene& s, game::EnemyActor& e) {
            // The area is a child of the enemy and names it as its actor.
            engine::SceneObject& o = s.CreateObject("Claw", &e.transform());
            auto& sphere = o.AddComponent<engine::SphereCollider>();
            sphere.radius = 0.5f;
            claw = &o.AddComponent<game::AttackObject>();
            claw->attackRangeSphere = &sphere;
            claw->actor = &e;
            Board(e).AddVariable<game::AttackObject*>("claw", claw);
        });
    Frame();
    EXPECT_TRUE(claw->updateAttack) << "start wins over stop, and the empty task leaves it";
    EXPECT_TRUE(Logged("after start")) << "both ended with success";
}

TEST_F(TaskTest, HealingStaysWithinZeroAndTheMaximumAndNeverKills) {
    for (const float hp : {50.0f, -100.0f}) {
        game::EnemyActor& enemy =
            One(ThenAfter(R"({"task": "AddHP", "params": {"hp": )" + std::to_string(hp) + "}}"));
        // The damage comes first so that healing has something to restore. Adding 50 would
        // overshoot and is held at 10; taking 100 away would go below zero and is held at 0.
        ASSERT_TRUE(enemy.TakeDamage({4, {1, 0, 0}, game::Group::Friendly}));
        Frame();
        EXPECT_EQ(enemy.currentHealth, hp > 0 ? 10 : 0) << hp;
        // Health of 0 reached this way does not mark the enemy as dead.
        EXPECT_FALSE(enemy.isDie) << hp;
        EXPECT_TRUE(Logged("after start")) << hp;
    }
}

TEST_F(TaskTest, PlayAnimEndsByItsTimeOrItsStateAndWaitsForAStateThatNeverComes) {
    struct Case {
        const char* what;
        std::string params;
        int endsBy;  // frames after the start, or -1: never
    };
    // A task that does not wait ends in frame 1. Waiting adds the duration to that frame: 0.25 s
    // is 16 frames, so 17, and 0.125 s is 8, so 9. A cross-fade takes its time even without
    // waitUntilFinish.
    const std::vector<Case> cases = {
        {"an empty name", R"("stateName": "", "waitUntilFinish": true)", 1},
        {"no waiting", R"("stateName": "Attack")", 1},
        {"a state of length 0", R"("stateName": "Still", "waitUntilFinish": true)", 1},
        {"a state of 0.25 s", R"("stateName": "Attack", "waitUntilFinish": true)", 17},
        {"a cross-fade of 0.125 s", R"("stateName": "Attack", "transitTime": 0.125)", 9},
        {"a state that is never current", R"("stateName": "Missing", "waitUntilFinish": true)", -1},
    };
    for (const Case& c : cases) {
        game::EnemyActor& enemy = One(ThenAfter(R"({"task": "PlayAnim", "params": {)" + c.params + "}}"));
        // FramesUntil gives -1 when its limit passes first, which is what the missing state
        // expects. The limit of 64 frames is 1 s, well beyond the longest case that ends.
        const int frames = FramesUntil([] { return Logged("after start"); }, 64);
        EXPECT_EQ(frames, c.endsBy) << c.what;
        // The case is found by its text, so rewording it in the table without changing this line
        // would silently drop the check.
        if (std::string(c.what) == "a cross-fade of 0.125 s") {
            // The animator takes the fade as a fraction of the current state's length: 0.125 s of
            // 1 s is 0.125.
            EXPECT_FLOAT_EQ(enemy.actorRenderer->anim->LastCrossFadeDuration(0), 0.125f)
                << "a share of Idle's 1 s";
        }
    }
}

TEST_F(TaskTest, AnimatorBoolsAreSetByNameOrByHash) {
    // The spelling must match the animator's parameter, since both the name and the hash are made
    // from it.
    game::EnemyActor& enemy =
        One(ThenAfter(R"({"task": "MecanimSetBool", "params": {"parameter": "Runing", "setTo": true}})"));
    Frame();
    EXPECT_TRUE(enemy.actorRenderer->anim->GetBool("Runing"));
    EXPECT_TRUE(Logged("after start"));

    game::EnemyActor& hashed =
        One(ThenAfter(R"({"task": "MecanimSetBool", "params": {"parameterHashID": )" +
                      std::to_string(engine::Animator::StringToHash("Runing")) + R"(, "setTo": true}})"));
    Frame();
    EXPECT_TRUE(hashed.actorRenderer->anim->GetBool("Runing"));
}

TEST_F(TaskTest, GunsShootAtTheirTargetOrAlongTheirAngleWhenTheTargetIsEmpty) {
    struct Case {
        const char* what;
        const char* target;  // blackboard variable
        Vector3 forward;
        bool facesRight;
    };
    // With no target the angle (2, 0, 2) is used and normalised to about (0.707, 0, 0.707). With
    // the player at x = -6 the gun points along -x and the angle is ignored.
    const std::vector<Case> cases = {
        {"an empty target variable", "nobody", Vector3{1, 0, 1}.Normalized(), true},
        {"the player to the left", "player", Vector3{-1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        game::GunBehavior* gun = nullptr;
        game::EnemyActor& enemy =
            One(ThenAfter(std::string(R"({"task": "GunShootTask", "params": {"gun": {"var": "gun"},
                "target": {"var": ")") +
                          c.target + R"("}, "angleTarget": [2, 0, 2]}})"),
                [&](engine::Scene& s, game::EnemyActor& e) {
                    gun = &s.CreateObject("Gun", &e.transform()).AddComponent<game::GunBehavior>();
                    Board(e).AddVariable<game::GunBehavior*>("gun", gun);
                    // The variable is present but empty, which is the case that falls back to the
                    // angle.
                    Board(e).AddVariable("nobody", nullptr);
                });
        player->transform().SetPosition({-6, 1, 0});
        // Faces the enemy the wrong way first, so the check below passes only if the task turned
        // it. Following is switched on for the same reason.
        enemy.enemyController()->SetFaceDir(!c.facesRight);
        enemy.enemyController()->SetAIPathEnable(true);
        Frame();
        const Vector3 f = gun->transform().forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-4f) << c.what;
        EXPECT_NEAR(f.z, c.forward.z, 1e-4f) << c.what;
        EXPECT_EQ(enemy.enemyController()->faceDirIsRight, c.facesRight) << c.what;
        EXPECT_FALSE(enemy.enemyController()->aiPathEnable) << c.what << ": its stop switches following off";
    }
}

// The offset to the target is (0, 3, 0), and ignoring y leaves a zero vector, which has no
// direction to look along.
TEST_F(TaskTest, TurningTowardATargetAtTheSamePlaceKeepsTheRotation) {
    engine::SceneObject* turret = nullptr;
    One(ThenAfter(R"({"task": "SetTransDirTask", "params": {"transform": {"var": "turret"},
            "target": {"var": "same"}, "ignoreY": true}},
        {"task": "Mark", "params": {"name": "turned"}})"),
        [&](engine::Scene& s, game::EnemyActor& e) {
            turret = &s.CreateObject("Turret");
            turret->transform().SetPosition({0, 1, 0});
            // A yaw of 90 degrees points forward along +x. Starting from a turned pose tells a
            // kept rotation from one that was reset.
            turret->transform().SetEulerAngles({0, 90, 0});
            engine::SceneObject& same = s.CreateObject("Same");
            same.transform().SetPosition({0, 4, 0});
            Board(e).AddVariable<engine::Transform*>("turret", &turret->transform());
            Board(e).AddVariable<engine::Transform*>("same", &same.transform());
        });
    Frame();
    EXPECT_TRUE(Logged("turned start"));
    EXPECT_NEAR(turret->transform().forward().x, 1, 1e-4f) << "straight above: no way across to face";
}

TEST_F(TaskTest, APanelTaskRunsUntilItsPanelIsShown) {
    // This part has to run before an opener is set: it covers the path where the request cannot be
    // made, which logs an error and lets the sequence continue.
    One(ThenAfter(R"({"task": "ShowUIPanelTask", "params": {"uipanelName": "BagPanel"}})"));
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no panel manager to open \"BagPanel\""));
    EXPECT_TRUE(Logged("after start")) << "without a panel manager it goes on";

    std::vector<std::string> asked;
    std::vector<engine::OwnedFn<void()>> shown;
    // Keeps the callbacks instead of calling them, so the test decides when, and in which order,
    // each panel counts as shown.
    game::ShowUIPanelTask::SetPanelOpener([&](const std::string& panel, engine::OwnedFn<void()> done) {
        asked.push_back(panel);
        shown.push_back(std::move(done));
    });
    game::EnemyActor& enemy =
        One(ThenAfter(R"({"task": "ShowUIPanelTask", "params": {"uipanelName": "BagPanel"}})"));
    Frames(3);
    // Three ticks made a single request: the task asks at its start and then waits.
    ASSERT_EQ(asked, (std::vector<std::string>{"BagPanel"}));
    EXPECT_FALSE(Logged("after start"));
    // Restarted before the panel came: the answer to the first request ends nothing.
    enemy.enemyController()->behaviorTree->RestartTree();
    Frame();
    ASSERT_EQ(shown.size(), 2u);
    // The callback of the abandoned run must not finish the current one, so the sequence has to
    // stay where it is until the second is called.
    shown[0]();
    Frame();
    EXPECT_FALSE(Logged("after start"));
    shown[1]();
    Frame();
    EXPECT_TRUE(Logged("after start"));
}

TEST_F(TaskTest, LabelsShowTheTasksSettings) {
    // Dereferences the registry entry unchecked, so each type named below must be registered.
    auto make = [](const char* type) { return (*engine::TaskRegistry::Find(type))(); };
    struct Case {
        std::unique_ptr<engine::Task> task;
        // May be empty, which leaves the task at its defaults.
        std::function<void(engine::Task&)> set;
        const char* label;
    };
    // The unique_ptr makes a Case movable but not copyable, so the list is filled with push_back;
    // an initializer list would have to copy.
    std::vector<Case> cases;
    // A boolean appears as True or False in the label, and whole floats lose their decimals: 4.0
    // is shown as 4.
    cases.push_back({make("AttackTask"),
                     [](engine::Task& t) {
                         auto& a = dynamic_cast<game::AttackTask&>(t);
                         a.startAttack = a.isUpdateAttack = true;
                     },
                     "开始攻击 update=True"});
    cases.push_back({make("AttackTask"),
                     [](engine::Task& t) { dynamic_cast<game::AttackTask&>(t).stopAttack = true; },
                     "停止攻击"});
    cases.push_back({make("AttackTask"), {}, "未设定攻击类型"});
    cases.push_back({make("IsCDComplete"),
                     [](engine::Task& t) { dynamic_cast<game::IsCDComplete&>(t).CD = 4.0f; }, "cd时间 4s"});
    // Once a range is set, the label shows both of its ends in place of the fixed cooldown.
    cases.push_back({make("IsCDComplete"),
                     [](engine::Task& t) {
                         auto& c = dynamic_cast<game::IsCDComplete&>(t);
                         c.rangeCDMin = 2.0f;
                         c.rangeCDMax = 3.5f;
                     },
                     "cd时间 2到3.5s"});
    // These defaults are the ones the distance tests rely on when they pass no params: less than,
    // and 10. The missing target is shown as None.
    cases.push_back({make("CheckDistanceCondition"), {}, "Distance < 10 to None"});
    // The last number is derived, not a setting: 0.5 s at a speed of 10 covers 5.
    cases.push_back({make("RushMoveTask"),
                     [](engine::Task& t) {
                         auto& r = dynamic_cast<game::RushMoveTask&>(t);
                         r.rushTime = 0.5f;
                         r.rushSpeed = 10.0f;
                     },
                     "冲刺0.5s 速度10 :距离5"});
    cases.push_back(
        {make("PlayAnim"),
         [](engine::Task& t) { dynamic_cast<game::PlayAnim&>(t).stateName = std::string("Attack"); },
         "Anim 'Attack'"});
    // Without a parameter name the label falls back to the hash.
    cases.push_back({make("MecanimSetBool"),
                     [](engine::Task& t) {
                         auto& m = dynamic_cast<game::MecanimSetBool&>(t);
                         m.parameterHashID = 5;
                     },
                     "Mec.SetBool 5 to False"});
    // The label begins with a space, which belongs to the expected text.
    cases.push_back({make("SetTempValueTask"),
                     [](engine::Task& t) {
                         auto& v = dynamic_cast<game::SetTempValueTask&>(t);
                         v.valueName = "moveSpeed";
                         v.valueChangeType = game::ValueChangeType::multi;
                         v.value = 1.5f;
                     },
                     " moveSpeed multi 1.5 None"});
    cases.push_back({make("GunShootTask"),
                     [](engine::Task& t) {
                         dynamic_cast<game::GunShootTask&>(t).angleTarget = Vector3{1, 0, 0};
                     },
                     "向(1, 0, 0)发射子弹"});
    for (Case& c : cases) {
        // Calling an empty std::function throws, so the cases that use the defaults skip this
        // step.
        if (c.set) c.set(*c.task);
        EXPECT_EQ(c.task->Label(), c.label);
    }
}

}  // namespace
