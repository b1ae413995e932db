/*
 * Walks character movers through small scenes and checks where they end up after a known number of
 * frames. A component on the mover's object calls SimpleMove from its per-frame step, while some
 * tests call Move directly between frames. Positions are a capsule's centre, 1 above its bottom,
 * so a mover standing on the ground is at y = 1, and its radius of 0.5 sets how far from an
 * obstacle it stops. Expected values follow from 64 frames a second: at speed 4, a free mover
 * covers 4 units in 64 frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physicstest;

namespace {

// Walks its object's mover from its per-frame step, as an actor's controller does.
class Walker : public Component {
public:
    static constexpr bool kUpdates = true;
    Vector3 speed;
    // Each call walks the full step again, so 2 doubles the ground covered, while the fall must
    // still count once a frame.
    int callsPerFrame = 1;

protected:
    void Update() override {
        // Needs a mover on the same object; the result is used without a check.
        for (int i = 0; i < callsPerFrame; ++i) GetComponent<CharacterController>()->SimpleMove(speed);
    }
};

class MoverTest : public PhysicsTest {
protected:
    // Returns the walker so that a test can change its speed or switch it off midway, which leaves
    // the mover without any calls.
    Walker& Walk(CharacterController& mover, Vector3 speed) {
        auto& w = mover.gameObject().AddComponent<Walker>();
        w.speed = speed;
        return w;
    }
};

constexpr float kDt = testsupport::kFrame;
// Negative, since y points up: it is added in the sums below, not subtracted.
constexpr float g = CharacterController::kGravity;

TEST_F(MoverTest, SimpleMoveFallsUnderGravityOnceAFrameAndLandsOnTheGround) {
    for (int calls : {1, 2}) {
        SCOPED_TRACE(calls);
        LoadScene();
        CharacterController& mover = Mover("Player", {0, 11, 0});
        Walk(mover, {1, 0, 0}).callsPerFrame = calls;

        // Speed first, then position: after n frames y = 11 + g dt^2 n (n + 1) / 2.
        const int n = 32;
        // With n = 32 the steps add up to 528 / 64², about 0.129, so y is 11 + 0.129 g. Half a
        // second at speed 1 gives x = 0.5 for one call a frame and 1 for two.
        Frames(n);
        EXPECT_NEAR(mover.transform().position().y, 11 + g * kDt * kDt * n * (n + 1) / 2, 1e-4);
        EXPECT_NEAR(mover.transform().position().x, 0.5f * static_cast<float>(calls), 1e-5);
        EXPECT_NEAR(mover.velocity().y, g * kDt * n, 1e-3);
        EXPECT_NEAR(mover.velocity().x, static_cast<float>(calls), 1e-4);
        EXPECT_FALSE(mover.isGrounded());

        // Two more seconds, enough to fall the 10 units to the ground and come to rest.
        Frames(128);
        EXPECT_NEAR(mover.transform().position().y, 1, 1e-5) << "the capsule's bottom rests on y = 0";
        EXPECT_TRUE(mover.isGrounded());
        EXPECT_NEAR(mover.velocity().y, 0, 1e-3);
    }

    // Switched off and back on (a teleport), a falling mover starts its fall again from rest.
    CharacterController& mover = Mover("Jumper", {10, 50, 0});
    // A speed of zero still calls SimpleMove every frame, and that is what makes the mover fall.
    Walk(mover, {});
    Frames(32);
    mover.SetEnabled(false);
    mover.transform().SetPosition({10, 50, 0});
    mover.SetEnabled(true);
    Frame();
    // One frame's fall from rest. Had the speed of the 32 frames before been kept, the drop would
    // be 33 times as long.
    EXPECT_NEAR(mover.transform().position().y, 50 + g * kDt * kDt, 1e-5);
}

TEST_F(MoverTest, StandsOnSolidBoxesAndFallsOffTheirEdge) {
    struct Case {
        const char* box;
        Vector3 size, scale;
        float turn;
    };
    // Both boxes are 4 x 2 x 4 in the world, the second one through its scale. Turned by 45
    // degrees, its corner reaches x = 2.83, still short of the x = 4 checked at the end.
    const Case cases[] = {
        {"plain", {4, 2, 4}, {1, 1, 1}, 0},
        {"turned and scaled", {2, 2, 2}, {2, 1, 2}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        LoadScene();
        BoxCollider& box = Box("Box", {0, 1, 0}, c.size);  // top at y = 2
        box.transform().SetLocalScale(c.scale);
        box.transform().SetRotation(Quaternion::AngleAxis(c.turn, Vector3::Up()));
        CharacterController& mover = Mover("Player", {0, 6, 0});
        Walker& walker = Walk(mover, {});
        Frames(128);
        EXPECT_NEAR(mover.transform().position().y, 3, 1e-4);
        EXPECT_TRUE(mover.isGrounded());

        // With the walker off, the level Move is the only motion, so nothing presses the mover
        // down while its ground is checked.
        walker.SetEnabled(false);
        mover.Move({0.1f, 0, 0});
        EXPECT_TRUE(mover.isGrounded()) << "a level move on top still rests on the box";
        EXPECT_NEAR(mover.transform().position().y, 3, 1e-4);

        walker.SetEnabled(true);
        walker.speed = {4, 0, 0};
        // Two seconds at speed 4 carry it about 8 units, well past the edge and down to the
        // ground.
        Frames(128);
        EXPECT_GT(mover.transform().position().x, 4);
        EXPECT_NEAR(mover.transform().position().y, 1, 1e-4);
        EXPECT_TRUE(mover.isGrounded());
    }
}

TEST_F(MoverTest, AnotherMoverPushesItAsideButNeverCarriesIt) {
    // An enemy that drops straight onto a standing player, then rises through it.
    CharacterController& player = Mover("Player", {0, 1, 0});
    Walker& still = Walk(player, {});
    // Exactly above the player, so no direction across is preferred; the test therefore measures
    // the distance pushed, not where to.
    CharacterController& flyer = Mover("Flyer", {0, 1.5f, 0});
    Frames(2);
    const Vector3 p = player.transform().position();
    EXPECT_NEAR(p.y, 1, 1e-4) << "pushed aside, not onto the flyer";
    EXPECT_NEAR(std::hypot(p.x, p.z), 1, 1e-3) << "by the two radii";
    for (int i = 0; i < 60; ++i) {
        // Rises by 0.2 a frame relative to the player. From i = 10 the flyer is a whole capsule
        // height of 2 above it, and the player must not have been lifted on the way.
        flyer.transform().SetPosition(player.transform().position() + Vector3{0, 0.2f * i, 0});
        Frames(1);
        ASSERT_NEAR(player.transform().position().y, 1, 1e-4) << "frame " << i;
        // Set onto it again and again in one contact, it shoves the player aside once, never along.
        ASSERT_NEAR((player.transform().position() - p).Magnitude(), 0, 1e-4) << "frame " << i;
    }

    // A new contact shoves it again, out of the overlap; while the contact goes on, the player walks
    // out of the flyer freely but no deeper in.
    flyer.transform().SetPosition({20, 1, 0});
    // A frame spent apart ends the contact, so that the next overlap counts as a new one.
    Frames(1);
    const Vector3 q = player.transform().position();
    // With centres 0.5 apart and radii adding up to 1, the overlap is 0.5, which is the length of
    // the shove.
    flyer.transform().SetPosition(q + Vector3{0.5f, 0, 0});
    Frames(1);
    EXPECT_NEAR(player.transform().position().x, q.x - 0.5f, 1e-3) << "out of the overlap";
    // Overlaps by 0.5 again, but with no frame apart in between, so no second shove is due.
    flyer.transform().SetPosition(player.transform().position() + Vector3{0.5f, 0, 0});
    Frames(1);
    EXPECT_NEAR(player.transform().position().x, q.x - 0.5f, 1e-3) << "the same contact";
    // A quarter of a unit per frame, towards the flyer; below, the same away from it, which takes
    // the player from -0.5 to -0.75.
    still.speed = {0.25f * 64, 0, 0};
    Frames(1);
    EXPECT_NEAR(player.transform().position().x, q.x - 0.5f, 1e-3) << "no deeper in";
    still.speed = {-0.25f * 64, 0, 0};
    Frames(1);
    EXPECT_NEAR(player.transform().position().x, q.x - 0.75f, 1e-3) << "out at its own speed";

    // Walking into another mover stops at the touch, level, whatever the heights.
    LoadScene();
    CharacterController& walker = Mover("Walker", {0, 1, 0});
    Walk(walker, {2, 0, 0});
    Mover("Standing", {3, 1.6f, 0});
    // Free, it would get to x = 3.75. The two radii stop it at 3 - 1 = 2, and the 0.6 difference
    // in height must not lift it.
    Frames(120);
    EXPECT_NEAR(walker.transform().position().x, 2, 1e-3);
    EXPECT_NEAR(walker.transform().position().y, 1, 1e-4);
}

TEST_F(MoverTest, ADoorBlocksAndSlidesTheMoverUntilItOpens) {
    for (float speed : {8.0f, 400.0f}) {  // the fast one crosses the door's thickness many times a frame
        SCOPED_TRACE(speed);
        LoadScene();
        BoxCollider& door = Box("Door", {3, 2, 0}, {0.2f, 4, 4});  // its face at x = 2.9
        CharacterController& mover = Mover("Player", {0, 1, 0});
        Walk(mover, {speed, 0, 1});
        Frames(64);
        // The door's face at 2.9 less the radius of 0.5. At speed 400 a frame's step is 6.25
        // units, about 31 times the door's thickness, so checking only the end of the step would
        // miss the door.
        EXPECT_NEAR(mover.transform().position().x, 2.4f, 1e-3);
        EXPECT_NEAR(mover.transform().position().z, 1, 1e-3) << "sliding along the door";
        EXPECT_NEAR(mover.velocity().x, 0, 1e-2);
        EXPECT_NEAR(mover.velocity().z, 1, 1e-3);

        door.SetEnabled(false);
        Frame();
        // The slower mover advances 8 / 64 = 0.125 in this frame, from 2.4 to 2.525, just over the
        // limit.
        EXPECT_GT(mover.transform().position().x, 2.5f) << "an open door lets the mover through at once";
        Frames(16);
        // Beyond the door's far face at x = 3.1.
        EXPECT_GT(mover.transform().position().x, 3.1f);
    }
}

TEST_F(MoverTest, OnlyEnabledSolidCollidersOfOtherObjectsBlock) {
    struct Case {
        const char* obstacle;
        std::function<void(SceneObject& obstacle)> make;
        bool blocks;
    };
    const Case cases[] = {
        {"solid box",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider>().size = {1, 4, 4};
         },
         true},
        {"solid sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>(); }, true},
        {"capsule across the way",
         [](SceneObject& o) {
             auto& c = o.AddComponent<CapsuleCollider>();
             c.direction = CapsuleDirection::Z;
             c.height = 4;
         },
         true},
        {"another mover", [](SceneObject& o) { o.AddComponent<CharacterController>(); }, true},
        {"trigger box", [](SceneObject& o) { o.AddComponent<BoxCollider>().isTrigger = true; }, false},
        {"disabled box", [](SceneObject& o) { o.AddComponent<BoxCollider>().SetEnabled(false); }, false},
        {"disabled mover", [](SceneObject& o) { o.AddComponent<CharacterController>().SetEnabled(false); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.obstacle);
        LoadScene();
        // Obstacles reach 0.5 from their centre towards the mover, so their near side is at x = 2
        // and a blocked mover stops at 1.5. One that passes gets to x = 4.
        c.make(Place("Obstacle", {2.5f, 1, 0}));
        CharacterController& mover = Mover("Player", {0, 1, 0});
        Walk(mover, {4, 0, 0});
        Frames(64);
        if (c.blocks)
            EXPECT_NEAR(mover.transform().position().x, 1.5f, 1e-3);
        else
            EXPECT_NEAR(mover.transform().position().x, 4, 1e-3);
    }

    // A solid collider carried by the mover's own object moves with it.
    LoadScene();
    CharacterController& mover = Mover("Player", {0, 1, 0});
    auto& shield = scene().CreateObject("Shield", &mover.transform()).AddComponent<BoxCollider>();
    // Placed ahead in the walking direction, where it would stop the mover at once if it counted
    // as an obstacle. The sphere added next sits on the mover's own object and must not hold it
    // either.
    shield.transform().SetLocalPosition({1, 0, 0});
    mover.gameObject().AddComponent<SphereCollider>();
    Walk(mover, {4, 0, 0});
    Frames(64);
    EXPECT_NEAR(mover.transform().position().x, 4, 1e-3);
}

TEST_F(MoverTest, VelocityIsTheLastFramesDisplacementOverItsDelta) {
    CharacterController& mover = Mover("Player", {0, 1, 0});
    Walker& walker = Walk(mover, {2, 0, 3});
    // Reads the mover at the time of each call, so it can be used again after every step.
    auto expectVelocity = [&](Vector3 v) {
        EXPECT_NEAR(mover.velocity().x, v.x, 1e-4);
        EXPECT_NEAR(mover.velocity().y, v.y, 1e-3);
        EXPECT_NEAR(mover.velocity().z, v.z, 1e-4);
    };
    Frame();
    expectVelocity({2, 0, 3});
    walker.SetEnabled(false);
    Frame();
    expectVelocity({2, 0, 3});  // the frame before still counts until one passes without moves
    Frame();
    expectVelocity({});

    // Starts a new frame, so that the two moves below fall into the same one and add up: 0.5 units
    // in 1/64 of a second is 32 units a second.
    Frame();
    mover.Move({0.25f, 0, 0});
    mover.Move({0.25f, 0, 0});
    expectVelocity({0.5f / kDt, 0, 0});

    // With the clock stopped a frame has no length to divide by; the velocity must be zero,
    // although the walker keeps calling.
    Time::SetTimeScale(0);
    walker.SetEnabled(true);
    const Vector3 before = mover.transform().position();
    Frames(2);
    expectVelocity({});
    EXPECT_EQ(mover.transform().position(), before) << "a stopped clock moves nothing";
}

TEST_F(MoverTest, ADisabledMoverStaysAndABadMotionIsRefused) {
    CharacterController& mover = Mover("Player", {0, 1, 0});
    Frame();
    mover.SetEnabled(false);
    // Both calls would act at once on an enabled mover, so the position can be checked without
    // stepping a frame.
    mover.Move({1, 0, 0});
    mover.SimpleMove({100, 0, 0});
    EXPECT_EQ(mover.transform().position(), (Vector3{0, 1, 0}));

    // Enabled again, so that the motions below are refused for their values and not for the
    // mover's state.
    mover.SetEnabled(true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    mover.Move({nan, 0, 0});
    mover.Move({0, std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(mover.transform().position(), (Vector3{0, 1, 0}));
    // One error for each bad motion; the calls on the disabled mover add none.
    EXPECT_EQ(log.Count(LogLevel::Error, "CharacterController.Move"), 2u);
}

}  // namespace
