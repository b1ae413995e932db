#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Haptics.h"
#include "engine/time/Time.h"
#include "tests/actors/PlayerFixture.h"

using namespace game;
using engine::Key;
using engine::Vector3;
using playertest::PlayerTest;
using playertest::TestTarget;
using Swings = std::vector<std::pair<int, int>>;  // (step, frame)

namespace {

class ControllerTest : public PlayerTest {
protected:
    // Swings are counted by plays of the step's effect, so the step must still have one.
    int SwingsOf(std::size_t step) const {
        return controller->attackObjects[step]->attackEffect->playCount();
    }

    // Steps `frames` frames from now, tapping J on the listed ones (counted from 0, never two in a
    // row), with `before` run ahead of each frame; returns every swing as (step, frame).
    Swings Combo(const std::vector<int>& presses, int frames, const std::function<void(int)>& before = {},
                 float frameSeconds = testsupport::kFrame) {
        Swings out;
        std::vector<int> counts;
        for (std::size_t i = 0; i < controller->attackObjects.size(); ++i) counts.push_back(SwingsOf(i));
        for (int f = 0; f < frames; ++f) {
            if (before) before(f);
            const bool press = std::find(presses.begin(), presses.end(), f) != presses.end();
            if (press) Keys().key(Key::J).Press();
            Frame(frameSeconds);
            if (press) Keys().key(Key::J).Release();
            for (std::size_t i = 0; i < counts.size(); ++i) {
                if (SwingsOf(i) == counts[i]) continue;
                counts[i] = SwingsOf(i);
                out.emplace_back(static_cast<int>(i), f);
            }
        }
        return out;
    }

    // A player whose steps attack for 0.25 s (16 frames); the combo goes on while a press comes at
    // most 0.75 s (48 frames) after the last step's start.
    void ComboPlayer(float attackRate = 1) {
        NewScene();
        MakePlayer();
        // Set between building and starting, so the value's Init already finds it.
        value->attackRate = attackRate;
        Start();
        Frame();
    }
};

TEST_F(ControllerTest, TheComboFollowsItsWindowsToTheFrame) {
    struct Case {
        const char* name;
        float rate;
        std::vector<int> presses;
        Swings swings;
        float frame = testsupport::kFrame;
    };
    constexpr float k60 = 1.0f / 60;
    const Case cases[] = {
        {"the first press starts the first step", 1, {0}, {{0, 0}}},
        {"presses during a step start the next as soon as it is done, wrapping after the last",
         1,
         {0, 12, 24, 36},
         {{0, 0}, {1, 16}, {2, 32}, {0, 48}}},
        {"exactly 0.5 s past the step's attack time the combo goes on", 1, {0, 48}, {{0, 0}, {1, 48}}},
        {"1/64 s later it starts again", 1, {0, 49}, {{0, 0}, {0, 49}}},
        {"attackRate 2 doubles the attacking time", 2, {0, 20}, {{0, 0}, {1, 32}}},
        {"but not the time from which the combo starts again", 2, {0, 49}, {{0, 0}, {0, 49}}},
        // At 60 fps a step is 15 frames and the combo goes on up to 45 frames after its start.
        {"at 60 fps the next step starts on the frame the step is done", 1, {0, 10}, {{0, 0}, {1, 15}}, k60},
        {"at 60 fps exactly 0.5 s past the step's attack time the combo goes on",
         1,
         {0, 45},
         {{0, 0}, {1, 45}},
         k60},
        {"at 60 fps one frame later it starts again", 1, {0, 46}, {{0, 0}, {0, 46}}, k60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComboPlayer(c.rate);
        EXPECT_EQ(Combo(c.presses, 80, {}, c.frame), c.swings);
    }
}

TEST_F(ControllerTest, ABufferedPressLapsesAfterOneSecondWithoutATry) {
    // Pressed during the first step at frame 8, then not tried while the player lies dead.
    for (const auto& [deadUntil, swings] :
         {std::pair{8 + 63, Swings{{0, 0}, {0, 71}}}, std::pair{8 + 64, Swings{{0, 0}}}}) {
        SCOPED_TRACE(deadUntil);
        ComboPlayer();
        // A lambda cannot capture a structured binding before C++20, hence the copy.
        const int until = deadUntil;
        // The press from frame 8 is tried again on the first living frame. At 71 it is 63 frames
        // old and still counts, starting at step 0 because the 48-frame window is over; at 72 it
        // is 64 frames old, a full second, and is gone.
        EXPECT_EQ(Combo({0, 8}, 100, [this, until](int f) { player->isDie = f > 8 && f < until; }), swings);
    }
}

TEST_F(ControllerTest, AHittingSwingStopsTimeShakesTheCameraAlongItsEffectAndPulses) {
    StartedPlayer();
    // One unit ahead, at the centre of each step's hit sphere while the player has not turned.
    TestTarget& target = MakeTarget(player->transform().position() + Vector3{0, 0, 1});
    for (std::size_t step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        const int impulses = controller->shakeSource->impulseCount();
        engine::Haptics::Reset();
        Tap(Key::J);
        ASSERT_EQ(SwingsOf(step), 1);
        EXPECT_EQ(gm->FreezeFrameTimer(), PlayerController::kHitStopSeconds);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        ASSERT_EQ(controller->shakeSource->impulseCount(), impulses + 1);
        const engine::Transform& effect = controller->attackObjects[step]->attackEffect->transform();
        // The first two steps shake along the effect's right, the last along its forward; the
        // effects are turned by 30, 60 and 90 degrees, so each step has its own direction.
        const Vector3 along = step < 2 ? effect.right() : effect.forward();
        EXPECT_EQ(controller->shakeSource->lastImpulse().velocity, along * 0.5f);
        EXPECT_EQ(engine::Haptics::Played(),
                  std::vector<engine::HapticType>{engine::HapticType::LightImpact});
        // A press during the hit-stop is not seen, and not remembered.
        Frame();
        ASSERT_EQ(engine::Time::timeScale(), 0);
        Tap(Key::J);
        // Enough frames for the hit-stop to run out and the time scale to return to 1.
        Frames(24);
        EXPECT_EQ(SwingsOf(step), 1);
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
    // Read before the fourth swing below: three hits of 20 leave 940.
    EXPECT_EQ(target.currentHealth, 1000 - 3 * value->damage);

    // A step without an effect has no direction: the hit-stop and the pulse come, no shake.
    controller->attackObjects[0]->attackEffect = nullptr;
    const int impulses = controller->shakeSource->impulseCount();
    engine::Haptics::Reset();
    Tap(Key::J);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(controller->shakeSource->impulseCount(), impulses);
    EXPECT_EQ(engine::Haptics::Played().size(), 1u);
}

TEST_F(ControllerTest, ADashRunsItsTimeAndTheNextWaitsForTheCoolDown) {
    // rushTime 0.625 s: invulnerable up to 0.5 s (frame 32), over on frame 41; ready again strictly
    // more than 0.25 s (16 frames) after that. A press before then is not remembered. At 60 fps the
    // dash is over on frame 38 and the cool-down of 15 frames ends on frame 54.
    struct Case {
        int secondPress;
        int secondDash;  // -1: none
        float frame = testsupport::kFrame;
    };
    constexpr float k60 = 1.0f / 60;
    const Case cases[] = {{20, -1}, {50, -1}, {57, -1}, {58, 58}, {53, -1, k60}, {54, 54, k60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondPress);
        const bool at64 = c.frame == testsupport::kFrame;
        NewScene();
        auto& panel = scene().CreateObject("InputPanel").AddComponent<playertest::FakeInputPanel>();
        panel.rushCd = &scene().CreateObject("RushCd").AddComponent<engine::ui::Image>();
        gm->inputPanel = &panel;
        StartedPlayer();
        std::vector<int> dashes;
        int starts = 0;
        for (int f = 0; f < 120; ++f) {
            const bool press = f == 0 || f == c.secondPress;
            if (press) Keys().key(Key::K).Press();
            Frame(c.frame);
            if (press) Keys().key(Key::K).Release();
            if (controller->rushEfx->playCount() != starts) {
                starts = controller->rushEfx->playCount();
                dashes.push_back(f);
            }
            if (!at64) {
                if (f == 37 || f == 38) {
                    EXPECT_EQ(controller->IsRushing(), f == 37) << f;
                }
                continue;
            }
            if (f == 32) {
                EXPECT_TRUE(player->invincible.Value());
            }
            if (f == 33) {
                EXPECT_FALSE(player->invincible.Value());
            }
            if (f == 40) {
                EXPECT_TRUE(controller->IsRushing());
                EXPECT_EQ(panel.rushCd->fillAmount(), 1);
            }
            if (f == 41) {
                EXPECT_FALSE(controller->IsRushing());
            }
            if (f == 49) {
                EXPECT_EQ(panel.rushCd->fillAmount(), 0.5f);
            }
        }
        const std::vector<int> expected =
            c.secondDash < 0 ? std::vector<int>{0} : std::vector<int>{0, c.secondDash};
        EXPECT_EQ(dashes, expected);
    }
}

TEST_F(ControllerTest, ADashGoesAlongTheLastWalkingDirection) {
    StartedPlayer();
    Keys().key(Key::A).Press();
    Frames(2);
    Keys().key(Key::A).Release();
    Frame();
    // Taken after the walk has ended, so the difference below is the dash alone.
    const Vector3 from = player->transform().position();
    Tap(Key::K);
    Keys().key(Key::W).Press();  // ignored during the dash
    Frames(40);
    const Vector3 moved = player->transform().position() - from;
    // Tap steps one frame and 40 follow: 41 frames at speed 8 make 5.125 units to the left.
    EXPECT_NEAR(moved.x, -8 * 41 / 64.0f, 1e-3);
    EXPECT_NEAR(moved.z, 0, 1e-3);
    EXPECT_EQ(controller->rushEfxRenderer->flip, (Vector3{1, 0, 0})) << "facing left";
    EXPECT_FALSE(controller->faceDirIsRight);
}

// The stick's dead zone (0.2 of 0.925) gives a length of (l - 0.2) / 0.725; the direction follows only
// a squared length above 0.1, so a stick resting near the centre keeps where the player last went.
TEST_F(ControllerTest, AStickAtOrUnderATenthSquaredKeepsTheLastDirection) {
    struct Case {
        float length;  // of the value read, before the dead zone's scaling
        bool follows;
    };
    const Case cases[] = {{0, false}, {0.1f, false}, {0.3162f, false}, {0.3163f, true}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        NewScene();
        StartedPlayer();
        Tap(Key::D);  // last direction: right
        ASSERT_NEAR(controller->attackDirTip->forward().x, 1, 1e-5);
        engine::InputControl& stick = engine::Gamepad::current()->leftStick();
        stick.SetVector2({0, c.length == 0 ? 0 : 0.2f + 0.725f * c.length});  // straight up
        Frames(2);
        const Vector3 forward = controller->attackDirTip->forward();
        if (c.follows) {
            EXPECT_NEAR(forward.z, 1, 1e-5);
        } else {
            EXPECT_NEAR(forward.x, 1, 1e-5) << "the last direction is kept";
        }
        EXPECT_TRUE(controller->faceDirIsRight) << "an upward stick leaves the facing";
        stick.SetVector2({0, 0});
        Frame();
    }
}

TEST_F(ControllerTest, ATeleportHappensOnTheNextFrameWhateverTheStateOfPlay) {
    for (const char* when : {"paused", "dead"}) {
        SCOPED_TRACE(when);
        NewScene();
        StartedPlayer();
        if (std::string(when) == "paused")
            gm->ChangeGameState(GameState::Pause);
        else
            player->isDie = true;
        controller->SetPosition({3, 1, 4});
        // The mover is switched off as soon as the teleport is asked for and comes back with the
        // frame that makes it.
        EXPECT_FALSE(mover->enabled());
        Frame();
        EXPECT_EQ(player->transform().position(), (Vector3{3, 1, 4}));
        EXPECT_TRUE(mover->enabled());
    }
}

TEST_F(ControllerTest, TheObjectEnteredLastIsInReachAndLeavingItForgetsIt) {
    StartedPlayer();
    auto& a = scene().CreateObject("A").AddComponent<playertest::FakeInteractive>();
    auto& b = scene().CreateObject("B").AddComponent<playertest::FakeInteractive>();
    int usedA = 0, usedB = 0;
    a.interactiveEvent.Add(*this, [&usedA] { ++usedA; });
    b.interactiveEvent.Add(*this, [&usedB] { ++usedB; });

    // Without on-screen controls leaving still forgets the object.
    controller->EnterInteractiveObj(a);
    controller->OnExitInteractiveObj(a);
    EXPECT_FALSE(controller->currentInteractiveObj);

    auto& panel = scene().CreateObject("InputPanel").AddComponent<playertest::FakeInputPanel>();
    engine::SceneObject& button = scene().CreateObject("InteractiveButton");
    button.SetActive(false);
    panel.interactiveButton = &button;
    gm->inputPanel = &panel;
    controller->EnterInteractiveObj(a);
    // Only one object is held: B takes A's place, and leaving B below does not bring A back.
    controller->EnterInteractiveObj(b);
    controller->OnExitInteractiveObj(a);  // not the one in reach: nothing changes
    EXPECT_EQ(controller->currentInteractiveObj, &b);
    controller->OnExitInteractiveObj(b);
    EXPECT_FALSE(button.activeSelf()) << "hidden though A is still around";
    Tap(Key::E);
    // Lets the release of the key be seen, so that the next tap is a new press.
    Frame();
    EXPECT_EQ(usedA + usedB, 0);

    controller->EnterInteractiveObj(a);
    EXPECT_TRUE(button.activeSelf());
    Tap(Key::E);
    EXPECT_EQ(usedA, 1);
    EXPECT_TRUE(gm->usefulAssets.buttonClickCommon.IsPlaying());
}

}  // namespace
