/*
 * Drives navigation agents frame by frame over a small surface and checks their route, their speed
 * and what they report about their progress. Solids are placed before the surface is built, so
 * that the mesh leaves them out, and agents come afterwards. Two answers are kept apart
 * throughout: reachedEndOfPath speaks of the path's end, which may only be the nearest reachable
 * point, while reachedDestination speaks of the point asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/nav/NavFixture.h"

using namespace engine;
using namespace navtest;

namespace {

using NavMeshAgentTest = NavTest;
constexpr float kDt = testsupport::kFrame;

Vector3 PositionOf(const NavMeshAgent& agent) {
    return agent.transform().position();
}

TEST_F(NavMeshAgentTest, WalksAroundASolidBoxToItsDestinationAtItsSpeed) {
    Box("Wall", 0, 0, {1, 2, 8});
    ASSERT_TRUE(surface->Build());
    NavMeshAgent& agent = Agent("Enemy", -4, 0, 4);
    agent.SetDestination({4, 1, 0});
    const float length = agent.remainingDistance();
    // The wall ends at z = 4 and the mover's radius adds 0.5, so each half of the way covers at
    // least 3.5 across and 4.5 along: about 11.4 units in all, against 8 straight through.
    EXPECT_GT(length, 2 * std::hypot(3.5f, 4.5f)) << "around the wall's end";

    const int frames = FramesUntil([&] { return agent.reachedDestination(); }, 600);
    ASSERT_GE(frames, 0);
    const float perFrame = agent.maxSpeed * kDt;
    // The agent counts as arrived once it is within endReachedDistance, so the fewest frames are
    // those for the length less that distance. The upper bound allows the whole length and two
    // frames more.
    EXPECT_GE(frames, static_cast<int>((length - agent.endReachedDistance) / perFrame) - 1);
    EXPECT_LE(frames, static_cast<int>(std::ceil(length / perFrame)) + 2);
    EXPECT_TRUE(agent.reachedEndOfPath());

    // Arrival is reported a little before the exact point, and these frames let the agent cover
    // the rest.
    Frames(8);
    EXPECT_LT(Across(PositionOf(agent), {4, 0, 0}), 1e-3f) << "it walks on to the exact point";
    EXPECT_EQ(agent.velocity(), Vector3{}) << "and stands there";

    // A destination that moves every frame, as a followed target does, is followed around the wall.
    agent.SetDestination({-4, 1, 0});
    int frame = 0;
    // The target slides from z = -3 to z = 3 within 128 frames, passing 0 at frame 64, and then
    // rests.
    auto target = [&] { return Vector3{-4, 1, -3 + 6 * std::min(1.0f, static_cast<float>(frame) / 128)}; };
    // Arrival counts only after frame 128, since catching up with the target while it still moves
    // would end the loop too early.
    for (; frame < 600 && !(frame > 128 && agent.reachedDestination()); ++frame) {
        agent.SetDestination(target());
        Frame();
        // By now the destination has been set anew in every frame, and the agent must still be at
        // full speed and not start over each time.
        if (frame == 16) {
            EXPECT_NEAR(Across(agent.velocity(), {}), agent.maxSpeed, 1e-3f);
        }
    }
    EXPECT_LT(frame, 600);
    EXPECT_LT(Across(PositionOf(agent), {-4, 0, 3}), agent.endReachedDistance);
}

TEST_F(NavMeshAgentTest, ReachedEndOfPathIsTrueAtOnceWhereTheAgentStands) {
    ASSERT_TRUE(surface->Build());
    NavMeshAgent& agent = Agent("Enemy", 2, 3);
    EXPECT_FALSE(agent.reachedEndOfPath()) << "no destination yet";
    EXPECT_FALSE(agent.reachedDestination());
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());

    const Vector3 here = PositionOf(agent);
    struct Step {
        const char* destination;
        Vector3 at;
        bool reached;
        float remaining;
    };
    const Step steps[] = {
        {"where it stands", here, true, 0},
        {"5 units away", here + Vector3{5, 0, 0}, false, 5},
        {"where it stands again", here, true, 0},
        {"its feet", here - Vector3{0, 1, 0}, true, 0},
    };
    for (const Step& s : steps) {
        // No frame is stepped in this loop: the answers have to be right directly after
        // SetDestination. The feet lie one unit below the position and still count as reached, so
        // height within the body adds no distance.
        SCOPED_TRACE(s.destination);
        agent.SetDestination(s.at);
        EXPECT_EQ(agent.reachedEndOfPath(), s.reached);
        EXPECT_EQ(agent.reachedDestination(), s.reached);
        EXPECT_NEAR(agent.remainingDistance(), s.remaining, 0.11f);
    }

    // After a walk, a new destination is not reached until the agent gets there.
    agent.SetDestination(here + Vector3{3, 0, 0});
    ASSERT_GE(FramesUntil([&] { return agent.reachedEndOfPath(); }, 200), 0);
    // The agent now stands near +3, about 6 units from the new point, so an answer left over from
    // the finished walk would be wrong.
    agent.SetDestination(here + Vector3{-3, 0, 0});
    EXPECT_FALSE(agent.reachedEndOfPath());
    EXPECT_FALSE(agent.reachedDestination());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    agent.SetDestination({nan, 0, 0});
    // A destination that isn't finite is logged once and ignored, and the one before it stays.
    EXPECT_EQ(log.Count(LogLevel::Error, "NavMeshAgent.SetDestination"), 1u);
    EXPECT_EQ(agent.destination(), here + Vector3(-3, 0, 0));
}

TEST_F(NavMeshAgentTest, MovesAtMaxSpeedOnScaledTime) {
    ASSERT_TRUE(surface->Build());
    for (float scale : {0.0f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        NavMeshAgent& agent = Agent("Enemy", -8, 0, 4);
        agent.SetDestination({8, 1, 0});
        Time::SetTimeScale(scale);
        Frames(32);
        // The way is speed times scaled time, so half the scale gives half the distance over the
        // same 32 frames. The velocity below is 4 at any scale above zero, because it is measured
        // against scaled time too.
        EXPECT_NEAR(PositionOf(agent).x, -8 + 4 * scale * 32 * kDt, 1e-3f);
        EXPECT_NEAR(agent.velocity().x, scale > 0 ? 4 : 0, 1e-3f) << "units per second of scaled time";
        Destroy(agent.gameObject());
        Frame();
    }
}

TEST_F(NavMeshAgentTest, StoppedOrDisabledAgentsStandAndGoOnLater) {
    ASSERT_TRUE(surface->Build());
    struct Case {
        const char* hold;
        std::function<void(NavMeshAgent&, bool)> set;
    };
    const Case cases[] = {
        {"stopped", [](NavMeshAgent& a, bool hold) { a.isStopped = hold; }},
        {"disabled", [](NavMeshAgent& a, bool hold) { a.SetEnabled(!hold); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        NavMeshAgent& agent = Agent("Enemy", -8, 0, 4);
        agent.SetDestination({8, 1, 0});
        Frames(8);
        c.set(agent, true);
        // Taken right after the hold, before another frame, so any sliding on after the stop would
        // show.
        const Vector3 held = PositionOf(agent);
        Frames(16);
        EXPECT_EQ(PositionOf(agent), held);
        EXPECT_EQ(agent.velocity(), Vector3{});

        c.set(agent, false);
        EXPECT_GE(FramesUntil([&] { return agent.reachedDestination(); }, 400), 0) << "its destination kept";
        Destroy(agent.gameObject());
        Frame();
    }
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationLeadsToTheNearestReachablePoint) {
    Box("Block", 5, -5, {2, 2, 2});
    Pen(5, 5);
    ASSERT_TRUE(surface->Build());
    struct Case {
        // `start` gives only x and z; the fixture sets the height.
        const char* destination;
        Vector3 start, at;
        // Where the agent should stand: within [near, far] of `at` across, and within the pen or not.
        float nearest, farthest;
        bool inPen;
    };
    // The distances follow from the mover's radius of 0.5. The ground ends at x = 10, so the agent
    // stops near 9.5, 20.5 from the point at 30. The block is 1 from centre to side, which gives
    // 1.5. The pen measures 2 from centre to outer side, which gives 2.5 from outside; from
    // inside, the agent gets to about x = 4, which is 9 from the point at -5.
    const Case cases[] = {
        {"beyond the covered ground", {0, 0, 0}, {30, 1, 0}, 20.4f, 21.0f, false},
        {"inside a solid", {-5, 0, -5}, {5, 1, -5}, 1.5f, 1.9f, false},
        {"in a closed pen", {-5, 0, 5}, {5, 1, 5}, 2.4f, 3.2f, false},
        {"outside the pen of the agent", {5, 0, 5}, {-5, 1, 5}, 8.5f, 9.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        NavMeshAgent& agent = Agent("Enemy", c.start.x, c.start.z, 4);
        agent.SetDestination(c.at);
        // That the point can't be reached is known as soon as the destination is set, before any
        // step.
        EXPECT_FALSE(agent.path().complete);
        ASSERT_GE(FramesUntil([&] { return agent.reachedEndOfPath(); }, 600), 0);
        // The first 16 frames let the agent come to rest, and the next 16 show that it doesn't
        // wander or keep pushing towards the point.
        Frames(16);
        const Vector3 stands = PositionOf(agent);
        Frames(16);
        EXPECT_LT(Across(PositionOf(agent), stands), 0.02f) << "it stays at the end";
        EXPECT_TRUE(agent.reachedEndOfPath());
        EXPECT_FALSE(agent.reachedDestination());
        EXPECT_GE(Across(stands, c.at), c.nearest);
        EXPECT_LE(Across(stands, c.at), c.farthest);
        // The pen is 3 x 3 units inside and centred at (5, 5), hence 1.5 to each side.
        EXPECT_EQ(std::fabs(stands.x - 5) < 1.5f && std::fabs(stands.z - 5) < 1.5f, c.inPen);
        Destroy(agent.gameObject());
        Frame();
    }
}

TEST_F(NavMeshAgentTest, WithoutAMeshOrAMoverAnAgentStandsAndSaysWhyOnce) {
    struct Case {
        const char* missing;
        bool build, mover;
        const char* warning;
    };
    const Case cases[] = {
        {"mesh", false, true, "no built navigation mesh"},
        {"mover", true, false, "no active character mover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // Gives a new scene with an unbuilt surface, so the mover of one case can't serve the next
        // and the mesh case really has no mesh.
        Reload();
        if (c.build) {
            ASSERT_TRUE(surface->Build());
        }
        SceneObject& o = Place("Enemy", {0, 1, 0});
        if (c.mover) o.AddComponent<CharacterController>();
        auto& agent = o.AddComponent<NavMeshAgent>();
        agent.SetDestination({5, 1, 0});
        // Drops what the set-up may have logged; the warning must then come once in the 8 frames,
        // not once per frame.
        log.Clear();
        Frames(8);
        EXPECT_EQ(o.transform().position(), (Vector3{0, 1, 0}));
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1u);
        EXPECT_FALSE(agent.reachedEndOfPath());
    }
}

}  // namespace
