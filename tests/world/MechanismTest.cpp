#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/time/Time.h"
#include "game/actors/AttackArea.h"
#include "game/world/BigDoor.h"
#include "game/world/Gear.h"
#include "game/world/GroundSpike.h"
#include "game/world/RotateTowardsDirection.h"
#include "game/world/littleDoor.h"
#include "tests/world/WorldFixture.h"

using namespace engine;
using namespace game;
using testsupport::kFrame;

namespace {

// An attack area: it records the scaled and the real time of each swing.
class FakeAttack : public Component, public AttackArea {
public:
    std::vector<double> scaled, real;
    void Attack() override {
        scaled.push_back(Time::time());
        real.push_back(Time::unscaledTime());
    }
};

class MechanismTest : public worldtest::WorldTest {
protected:
    static float Yaw(const Transform& t) {
        return Quaternion::Angle(t.localRotation(), Quaternion::Identity());
    }
};

// A closed door stops the mover; opened, it lets it through at once, long before its leaves have
// turned, which takes 0.5 s of scaled time and waits while the world is paused. Closing blocks again.
TEST_F(MechanismTest, ADoorBlocksTheMoverUntilItOpens) {
    BigDoor* door = nullptr;
    Run([&](Scene& s) {
        SceneObject& o = s.CreateObject("BigDoor");
        o.transform().SetPosition({0, 0, 5});
        door = &o.AddComponent<BigDoor>();
        door->boxCollider = &o.AddComponent<BoxCollider>();
        door->boxCollider->size = {6, 4, 0.5f};
        door->boxCollider->center = {0, 2, 0};
        door->doorTrans1 = &s.CreateObject("Leaf1", &o.transform()).transform();
        door->doorTrans2 = &s.CreateObject("Leaf2", &o.transform()).transform();
    });
    auto walk = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            mover->Move({0, 0, 0.1f});
            Frame();
        }
        return mover->transform().position().z;
    };
    const float stopped = walk(80);
    EXPECT_LT(stopped, 4.8f);
    EXPECT_GT(stopped, 4.0f);

    door->Open();
    EXPECT_FALSE(door->boxCollider->enabled());
    EXPECT_GT(walk(16), 5.5f) << "through the doorway";
    EXPECT_LT(Yaw(*door->doorTrans1), 85.0f) << "before the leaves have turned";
    gm->ChangeGameState(GameState::Pause);
    const Quaternion held = door->doorTrans1->localRotation();
    Frames(40);
    EXPECT_EQ(door->doorTrans1->localRotation(), held);
    gm->ChangeGameState(GameState::Gaming);
    Frames(32);
    EXPECT_NEAR(Yaw(*door->doorTrans1), 90, 0.5f);
    EXPECT_LT(Quaternion::Angle(door->doorTrans2->localRotation(), Quaternion::Euler(0, -90, 0)), 0.5f);

    door->Close();
    EXPECT_TRUE(door->boxCollider->enabled());
    mover->transform().SetPosition({0, 0, 0});
    EXPECT_LT(walk(80), 4.8f);
    EXPECT_NEAR(Yaw(*door->doorTrans1), 0, 0.5f);
}

TEST_F(MechanismTest, ASlidingDoorEndsWhereItsLastCallSends) {
    struct Case {
        const char* name;
        bool startOpen;
        std::vector<int> calls;  // 1 open, 0 close, -n: n frames
        float endY;
    };
    const std::vector<Case> cases = {
        {"starts closed", false, {}, 0.7f},
        {"starts open", true, {}, -3.5f},
        {"opened twice", false, {1, -8, 1}, -3.5f},
        {"opened and closed within 0.5 s", false, {1, -16, 0}, 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        littleDoor* door = nullptr;
        Run([&](Scene& s) {
            SceneObject& o = s.CreateObject("littleDoor");
            door = &o.AddComponent<littleDoor>();
            door->isOpen = c.startOpen;
            door->doorTrans = &s.CreateObject("Panel", &o.transform()).transform();
            door->doorTrans->SetLocalPosition({2, 0, -1});
        });
        for (int call : c.calls) {
            if (call == 1) door->Open();
            if (call == 0) door->Close();
            if (call < 0) Frames(-call);
        }
        Frames(48);
        EXPECT_EQ(door->doorTrans->localPosition(), (Vector3{2, c.endY, -1}));
    }
}

// The trap starts when more than its cool-down of scaled time has passed since its last start, so a
// hit-stop in between delays it by the stop's real length; only the player's object sets it off.
TEST_F(MechanismTest, TheSpikesCoolDownOnScaledTimeAndWaitForThePlayer) {
    GroundSpike* spike = nullptr;
    FakeAttack* attack = nullptr;
    SceneObject* enemy = nullptr;
    Run(
        [&](Scene& s) {
            SceneObject& o = s.CreateObject("地刺");
            Trigger(o, {2, 1, 2});
            spike = &o.AddComponent<GroundSpike>();
            spike->attackCd = 1;
            spike->waitTime = 0.5f;
            spike->anim = &o.AddComponent<Animator>();
            spike->anim->runtimeAnimatorController = std::make_shared<AnimatorController>(AnimatorController{
                "spike", {{"idle", 1}, {GroundSpike::kWarnState, 1}, {GroundSpike::kStrikeState, 1}}});
            attack = &s.CreateObject("Attack", &o.transform()).AddComponent<FakeAttack>();
            spike->attackObject = attack;
            enemy = &s.CreateObject("Enemy");
            enemy->AddComponent<CharacterController>();
        },
        true, {20, 0, 0});
    Frames(96);
    EXPECT_TRUE(attack->scaled.empty()) << "an enemy on the spikes sets nothing off";
    EXPECT_TRUE(spike->anim->GetCurrentAnimatorStateInfo(0).IsName("idle"));

    // The starts, in scaled and in real time.
    std::vector<double> starts, realStarts;
    auto frame = [&] {
        Frame();
        if (spike->lastAttackTime != (starts.empty() ? 0 : starts.back())) {
            starts.push_back(spike->lastAttackTime);
            realStarts.push_back(Time::unscaledTime());
        }
    };
    player->transform().SetPosition({0, 0, 0});
    for (int i = 0; i < 10 && starts.empty(); ++i) frame();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(spike->anim->GetCurrentAnimatorStateInfo(0).IsName(GroundSpike::kWarnState));
    for (int i = 0; i < 16; ++i) frame();
    gm->SetfreezeFrame(0.25f);  // during the warning
    for (int i = 0; i < 400 && starts.size() < 3; ++i) frame();
    ASSERT_EQ(starts.size(), 3u);
    ASSERT_GE(attack->scaled.size(), 2u);

    EXPECT_GE(attack->scaled[0] - starts[0], 0.5) << "the strike waits on scaled time";
    EXPECT_LT(attack->scaled[0] - starts[0], 0.5 + 2 * kFrame);
    EXPECT_GE(attack->real[0] - realStarts[0], 0.75);
    for (std::size_t i = 1; i < 3; ++i) {
        const double gap = starts[i] - starts[i - 1];
        EXPECT_GT(gap, 1.0) << "strictly more than the cool-down";
        EXPECT_LT(gap, 1.0 + Time::fixedDeltaTime + kFrame) << "the first physics step past it";
    }
    EXPECT_GE(realStarts[1] - realStarts[0], 1.25) << "the hit-stop held the cool-down";
    EXPECT_LT(realStarts[2] - realStarts[1], 1.1);
    EXPECT_TRUE(spike->anim->GetCurrentAnimatorStateInfo(0).IsName(GroundSpike::kWarnState));
}

// The gear lays out its rail between the two ends and runs between them for ever: one end in `time`
// seconds of scaled time, a 0.2 s stop, back, a stop, again.
TEST_F(MechanismTest, TheGearRunsOnItsRailBetweenTheEnds) {
    Gear* gear = nullptr;
    Run([&](Scene& s) {
        SceneObject& o = s.CreateObject("齿轮");
        gear = &o.AddComponent<Gear>();
        gear->time = 1;
        gear->A = &s.CreateObject("A").transform();
        gear->A->SetPosition({0, 1, 0});
        gear->B = &s.CreateObject("B").transform();
        gear->B->SetPosition({10, 1, 0});
        gear->Chilun = &s.CreateObject("Chilun").transform();
        gear->Rail = &s.CreateObject("Rail").transform();
    });
    Frame();
    EXPECT_EQ(gear->Chilun->position(), (Vector3{0, 1, 0}));
    EXPECT_LT(Vector3::Distance(gear->Chilun->right(), {-1, 0, 0}), 1e-5f);
    EXPECT_EQ(gear->Rail->position(), (Vector3{5, 1, 0}));
    EXPECT_LT(Vector3::Distance(gear->Rail->forward(), {-1, 0, 0}), 1e-5f);
    EXPECT_FLOAT_EQ(gear->Rail->localScale().z, 12.5f / 1.915008f);
    EXPECT_EQ(gear->Rail->localScale().x, 1);

    auto x = [&] { return gear->Chilun->position().x; };
    const float step = 10 * kFrame;  // one frame of the run
    Frames(32);                      // 0.5 s
    EXPECT_NEAR(x(), 5, step);
    gm->ChangeGameState(GameState::Pause);
    const float held = x();
    Frames(20);
    EXPECT_EQ(x(), held);
    gm->ChangeGameState(GameState::Gaming);
    Frames(32);  // 1 s
    EXPECT_NEAR(x(), 10, step);
    Frames(12);  // 1.2 s: the stop at B
    EXPECT_EQ(x(), 10);
    Frames(32);  // 1.7 s
    EXPECT_NEAR(x(), 5, step);
    Frames(45);  // 2.4 s: the stop at A
    EXPECT_NEAR(x(), 0, step);
    Frames(32);  // 2.9 s: the next round
    EXPECT_NEAR(x(), 5, 2 * step);
    EXPECT_EQ(gear->Chilun->position().y, 1);
}

// The turner faces along x toward the player when enabled, then turns about its up axis toward the
// player at 90 degrees per second of scaled time, never tilting; a player straight above gives no turn.
TEST_F(MechanismTest, TheTurnerFollowsThePlayerAtItsSpeed) {
    RotateTowardsDirection* turner = nullptr;
    Run(
        [&](Scene& s) {
            turner = &s.CreateObject("Turner").AddComponent<RotateTowardsDirection>();
            turner->transform().SetPosition({0, 1, 0});
        },
        true, {5, 0, 5});
    auto forward = [&] { return turner->transform().forward(); };
    EXPECT_LT(Vector3::Distance(forward(), {1, 0, 0}), 1e-5f);
    Frame();  // the day/night state's start holds the world still for this frame
    const Quaternion start = turner->transform().rotation();
    Frames(16);  // 0.25 s
    EXPECT_NEAR(Quaternion::Angle(start, turner->transform().rotation()), 22.5f, 0.5f);
    Frames(24);
    EXPECT_LT(Vector3::Distance(forward(), Vector3{1, 0, 1}.Normalized()), 1e-3f);
    EXPECT_LT(Vector3::Distance(turner->transform().up(), Vector3::Up()), 1e-5f);

    player->transform().SetPosition({0, 10, 0});
    const Quaternion facing = turner->transform().rotation();
    Frames(16);
    EXPECT_EQ(turner->transform().rotation(), facing);
    EXPECT_EQ(turner->targetDirection, Vector3::Zero());

    player->transform().SetPosition({-5, 0, 0});
    gm->ChangeGameState(GameState::Pause);
    Frames(16);
    EXPECT_EQ(turner->transform().rotation(), facing) << "no turn while the world stands still";
    gm->ChangeGameState(GameState::Gaming);
    Frames(32);  // 0.5 s: 45 of the 135 degrees
    EXPECT_NEAR(Quaternion::Angle(facing, turner->transform().rotation()), 45, 0.5f);
    EXPECT_LT(Vector3::Distance(turner->transform().up(), Vector3::Up()), 1e-5f);
}

}  // namespace
