/*
 * Steps small scenes of trigger and solid colliders and compares the enter, stay and exit events
 * that listeners hear, word for word and in order. The recorders and the lifecycle probe write to
 * one shared log, rec, so the order between objects shows and the log must be cleared before the
 * events that matter. A pair exists only once a step has found it, so each expected list builds on
 * the steps before: enter first, then stay, then exit.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/scene/Probe.h"

using namespace engine;
using namespace physicstest;

namespace {

class TriggerTest : public PhysicsTest {
protected:
    // The events recorded by the next step, and only those.
    Names StepEvents() {
        // Also drops what was logged between steps, such as the exits sent at once when a collider
        // is disabled.
        rec.Clear();
        Step();
        return rec.Events();
    }
};

TEST_F(TriggerTest, EnterStayAndExitFollowTheStepsInPairOrder) {
    Listen(Box("Zone", {}, {2, 2, 2}, true).gameObject(), "zone");
    CharacterController& player = Mover("Player", {5, 1, 0});
    Listen(player.gameObject(), "player");
    Listen(Sphere("Late", {7, 1, 0}, 0.5f, true).gameObject(), "late");

    EXPECT_EQ(StepEvents(), Names{});
    player.Move({-4.5f, 0, 0});  // into the zone
    EXPECT_EQ(StepEvents(), (Names{"zone enter Player", "player enter Zone"}));
    EXPECT_EQ(StepEvents(), (Names{"zone stay Player", "player stay Zone"}));

    player.Move({6, 0, 0});  // out of the zone, into "Late": the older pair's event comes first
    EXPECT_EQ(StepEvents(),
              (Names{"zone exit Player", "player exit Zone", "player enter Late", "late enter Player"}));
    EXPECT_EQ(StepEvents(), (Names{"player stay Late", "late stay Player"}));

    // Frames without a fixed step deliver nothing; a long frame delivers once per step.
    rec.Clear();
    Frame(0.01f);
    EXPECT_EQ(rec.Events(), Names{});
    Frame(0.035f);
    EXPECT_EQ(rec.Events(),
              (Names{"player stay Late", "late stay Player", "player stay Late", "late stay Player"}));
}

TEST_F(TriggerTest, OnlyPairsWithATriggerOnTwoObjectsReport) {
    // A, B and C all overlap and every pair among them has a trigger, which makes three pairs and
    // six events. D starts at y = 1.4, below C's top at 1.5 but above A and B.
    Listen(Sphere("A", {}, 1, true).gameObject(), "A");
    Listen(Box("B", {0.5f, 0, 0}, {1, 1, 1}, true).gameObject(), "B");
    Listen(Sphere("C", {0, 0.5f, 0}, 1).gameObject(), "C");
    Listen(Box("D", {0, 1.9f, 0}, {1, 1, 1}).gameObject(), "D");  // solid, touches only the solid C
    SphereCollider& own = Sphere("E", {20, 0, 0}, 1, true);
    own.gameObject().AddComponent<BoxCollider>();  // a trigger and a solid on one object
    Listen(own.gameObject(), "E");
    // A second listener on A, switched off: it has its own label, so its absence from the list
    // shows that disabled listeners hear nothing.
    TriggerRecorder& asleep = Listen(*scene().Find("A"), "A asleep");
    asleep.SetEnabled(false);

    EXPECT_EQ(StepEvents(),
              (Names{"A enter B", "B enter A", "A enter C", "C enter A", "B enter C", "C enter B"}));
}

TEST_F(TriggerTest, EventsAreGatheredInTheStepAndDeliveredAfterIt) {
    // Near ends at x = -0.1 and Far starts at 0.1, so the two triggers miss each other while the
    // ball, reaching 0.5 each way, touches both.
    Listen(Box("Near", {-1.1f, 0, 0}, {2, 2, 2}, true).gameObject(), "near");
    Listen(Box("Far", {1.1f, 0, 0}, {2, 2, 2}, true).gameObject(), "far");
    SphereCollider& ball = Sphere("Ball", {}, 0.5f);
    TriggerRecorder& listener = Listen(ball.gameObject(), "ball");
    testsupport::AddProbe(ball.gameObject(), rec, "ball");
    // Leaving on the first enter does not undo what the step saw: every pair of that step is told.
    listener.onEnter = [&](Collider&) { ball.transform().SetPosition({50, 0, 0}); };

    rec.Clear();
    Step();
    EXPECT_EQ(rec.Events(), (Names{"near enter Ball", "ball enter Near", "far enter Ball", "ball enter Far",
                                   "ball.Start", "ball.Update", "ball.LateUpdate"}))
        << "delivered within the frame's physics, before its per-frame steps";
    rec.Clear();
    Step();
    EXPECT_EQ(rec.Events(), (Names{"near exit Ball", "ball exit Near", "far exit Ball", "ball exit Far",
                                   "ball.Update", "ball.LateUpdate"}));
}

TEST_F(TriggerTest, ACollidersLeavingEndsItsPairsAtOnce) {
    struct Case {
        const char* way;
        std::function<void(SphereCollider&)> leave;
        std::function<void(SphereCollider&)> comeBack;  // none: gone for good
        Names heard;
    };
    // The heard lists differ by who is left to hear: a disabled collider's object is still active,
    // so the ball hears too, while a deactivated or destroyed one gets nothing and only the zone
    // does.
    const Case cases[] = {
        {"collider disabled",
         [](SphereCollider& c) { c.SetEnabled(false); },
         [](SphereCollider& c) { c.SetEnabled(true); },
         {"zone exit Ball", "ball exit Zone"}},
        {"object deactivated",
         [](SphereCollider& c) { c.gameObject().SetActive(false); },
         [](SphereCollider& c) { c.gameObject().SetActive(true); },
         {"zone exit Ball"}},
        {"object destroyed",
         [](SphereCollider& c) { c.scene().Destroy(c.gameObject()); },
         nullptr,
         {"zone exit Ball (gone)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        LoadScene();
        Listen(Box("Zone", {}, {2, 2, 2}, true).gameObject(), "zone");
        SphereCollider& ball = Sphere("Ball", {}, 0.5f);
        Listen(ball.gameObject(), "ball");
        Step();

        rec.Clear();
        // No step runs between leaving and reading the log, so the exits come from the call
        // itself; the step after must not send them a second time.
        c.leave(ball);
        EXPECT_EQ(rec.Events(), c.heard);
        EXPECT_EQ(StepEvents(), Names{});
        if (c.comeBack) {
            c.comeBack(ball);
            EXPECT_EQ(StepEvents(), (Names{"zone enter Ball", "ball enter Zone"}));
        }
    }
}

TEST_F(TriggerTest, APairThatEndsBeforeItsEnterIsDeliveredIsNeverHeardOf) {
    Listen(Box("Zone", {-1.1f, 0, 0}, {2, 2, 2}, true).gameObject(), "zone");
    BoxCollider& other = Box("Other", {1.1f, 0, 0}, {2, 2, 2}, true);
    Listen(other.gameObject(), "other");
    SphereCollider& ball = Sphere("Ball", {}, 0.5f);
    TriggerRecorder& listener = Listen(ball.gameObject(), "ball");
    // The ball hears of Zone first, as the older pair, so Other is switched off while its own
    // enter is still waiting.
    listener.onEnter = [&](Collider& entered) {
        if (entered.gameObject().name() == "Zone") other.SetEnabled(false);
    };

    EXPECT_EQ(StepEvents(), (Names{"zone enter Ball", "ball enter Zone"}))
        << "no enter and no exit for the pair of the trigger switched off";
    listener.onEnter = nullptr;
    other.SetEnabled(true);
    EXPECT_EQ(StepEvents(),
              (Names{"zone stay Ball", "ball stay Zone", "other enter Ball", "ball enter Other"}));
}

TEST_F(TriggerTest, AnUnloadingSceneTellsNobody) {
    Listen(Box("Zone", {}, {2, 2, 2}, true).gameObject(), "zone");
    Listen(Sphere("Ball", {}, 0.5f).gameObject(), "ball");
    // Puts the pair in place, so that there is an exit the unloading could have sent.
    Step();
    rec.Clear();
    LoadScene();
    Step();
    EXPECT_EQ(rec.Events(), Names{});
}

}  // namespace
