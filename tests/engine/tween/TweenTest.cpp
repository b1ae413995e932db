/*
 * Runs tweens, sequences and delayed calls through engine frames and compares values, callback
 * counts and active state with what their lengths, loops and eases imply. A tween reads and writes
 * a test variable through a getter and a setter, and belongs to an owner, often the fixture
 * itself. Frames last 1/64 s unless a length is passed, so 0.25 s is 16 of them. Many callbacks
 * hold locals by reference, so their tween must have ended, or see no more frames, once those
 * locals go.
 */
#include <gtest/gtest.h>

#include "engine/platform/ResetRegistry.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

class TweenTest : public EngineTest {
protected:
    void SetUp() override { LoadScene(); }
    // Of `value`, owned by the test unless another owner is given.
    TweenPtr FloatTo(float end, float duration, const Trackable* owner = nullptr) {
        // The start is not passed in: the tween gets it through the getter, so what the variable
        // holds beforehand decides the path.
        return Tweens::To(
            owner ? *owner : *this, [this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0;
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The casts rely on the enumerators being contiguous from Linear to InOutBounce; a curve
    // placed outside that range would not be checked.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << e;
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "OutBack overshoots";
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.0f);
}

TEST_F(TweenTest, RunsOverItsDurationWithTheDefaultEaseAndCompletesOnce) {
    int updates = 0, completes = 0;
    auto t = FloatTo(10, 1);
    t->OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Frames(32);
    EXPECT_FLOAT_EQ(value, 7.5f) << "OutQuad at half time";
    Frames(32);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 64);
    EXPECT_FALSE(t->IsActive());
    Frames(4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, ClocksDelayAndZeroLength) {
    Time::SetTimeScale(0);
    auto scaled = FloatTo(1, 0.5f);
    scaled->SetEase(Ease::Linear);
    float real = 0;
    auto realTween = Tweens::To(
        *this, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f);
    // SetUpdate(true) puts the tween on the unscaled clock. Its delay takes frames 1 to 16 and its
    // run 17 to 48, so frame 32 is the middle.
    realTween->SetEase(Ease::Linear).SetUpdate(true).SetDelay(0.25f);
    Frames(16);  // 0.25 s real
    EXPECT_EQ(value, 0) << "scaled time stands still";
    EXPECT_EQ(real, 0) << "still in its delay";
    Frames(16);
    EXPECT_FLOAT_EQ(real, 0.5f);
    Time::SetTimeScale(1);

    bool done = false;
    auto zero = Tweens::To(
        *this, [] { return 0.0f; }, [](float) {}, 1.0f, 0);
    // The tween has no length, yet completion waits for a frame, which leaves time to attach this
    // callback after the tween is made.
    zero->OnComplete([&] { done = true; });
    EXPECT_FALSE(done) << "never inside the call";
    Frame();
    EXPECT_TRUE(done);
}

// Made inside a frame (a component's update), a tween or delayed call counts from the next frame,
// as one made between frames does: the frame's time was spent before it existed.
TEST_F(TweenTest, MadeDuringAFrameCountsOnlyTheFramesAfterIt) {
    // The false pass must come first: the probe made in the true pass keeps references to that
    // pass's locals and would use them after they are gone if another pass ran more frames.
    for (const bool duringFrame : {false, true}) {
        int calls = 0;
        float tweened = 0;
        bool made = false;
        const auto make = [&] {
            made = true;
            Tweens::DelayedCall(*this, 0.25f, [&] { ++calls; });
            Tweens::To(
                *this, [&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 0.25f)
                ->SetEase(Ease::Linear);
        };
        if (duringFrame) {
            scene().CreateObject("Maker").AddComponent<Probe>().onUpdate = [&](Probe&) {
                if (!made) make();
            };
            Frame();
            ASSERT_TRUE(made);
        } else {
            make();
        }
        Frames(8);
        EXPECT_FLOAT_EQ(tweened, 0.5f) << duringFrame;
        Frames(7);
        EXPECT_EQ(calls, 0) << duringFrame;
        Frame();
        EXPECT_EQ(calls, 1) << duringFrame;
    }
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    // Restart plays 0 to 4 twice and ends at 4, Yoyo returns to 0, and Incremental adds 4 per
    // loop, ending at 12 after three.
    for (const Case c :
         {Case{LoopType::Restart, 2, 4}, Case{LoopType::Yoyo, 2, 0}, Case{LoopType::Incremental, 3, 12}}) {
        // The start comes from the getter, so the end value of the previous case must be cleared.
        value = 0;
        int completes = 0;
        auto t = FloatTo(4, 0.25f);
        t->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        Frames(16 * c.loops - 1);
        EXPECT_EQ(completes, 0);
        Frame();
        EXPECT_FLOAT_EQ(value, c.end) << static_cast<int>(c.type);
        EXPECT_EQ(completes, 1);
    }
    auto endless = FloatTo(1, 0.25f);
    endless->SetLoops(-1);
    Frames(200);
    EXPECT_TRUE(endless->IsActive());
    // 200 frames are 12.5 loops of 16 frames.
    EXPECT_GE(endless->CompletedLoops(), 12);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    int completes = 0;
    auto a = FloatTo(8, 1);
    a->OnComplete([&] { ++completes; });
    Frames(8);
    const float mid = value;
    a->Kill();
    Frames(8);
    EXPECT_EQ(value, mid);
    EXPECT_EQ(completes, 0);

    auto b = FloatTo(3, 1);
    b->OnComplete([&] { ++completes; });
    Frame();
    // Kill(true) first jumps to the end value and fires OnComplete; on a tween that has already
    // ended, as below, it does not fire again.
    b->Kill(true);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(completes, 1);
    b->Kill(true);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, FromJumpsAtOnceAndReturns) {
    value = 5;
    auto t = FloatTo(1, 0.5f);
    // From swaps the ends: the given 1 becomes the start, written at once, and the present 5 the
    // goal. Halfway is 1 + 4 x 0.5 = 3.
    t->SetEase(Ease::Linear).From();
    EXPECT_EQ(value, 1);
    Frames(16);
    EXPECT_FLOAT_EQ(value, 3);
    Frames(16);
    EXPECT_EQ(value, 5);
}

TEST_F(TweenTest, TweenOfADestroyedOwnerDiesWithoutCompleting) {
    SceneObject& o = scene().CreateObject("Panel");
    bool completed = false;
    auto t = FloatTo(1, 1, &o);
    t->OnComplete([&] { completed = true; });
    auto other = FloatTo(1, 1, &o);
    auto notO = FloatTo(1, 1);
    Frame();
    EXPECT_EQ(Tweens::Kill(o, false), 2) << "by owner";
    EXPECT_TRUE(notO->IsActive());
    // Made after the Kill by owner, so that only the destruction of the object can end it. The 64
    // frames below are its full length, enough to complete had it survived.
    auto third = FloatTo(1, 1, &o);
    scene().Destroy(o);
    Frames(64);
    EXPECT_FALSE(third->IsActive());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(third->IsComplete());

    // A callback that destroys the owner: the callbacks after it in the same step do not run.
    SceneObject& panel = scene().CreateObject("Closing");
    auto s = Tweens::NewSequence(panel);
    // Both callbacks sit at time 0 and fall due in the same frame, so the second is held back by
    // the owner's end alone, not by time.
    s->AppendCallback([&] { scene().Destroy(panel); }).AppendCallback([&] { completed = true; });
    s->OnComplete([&] { completed = true; });
    Frame();
    EXPECT_FALSE(completed);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacks) {
    Recorder& r = rec;
    float b = 0;
    auto s = Tweens::NewSequence(*this);
    auto first = FloatTo(1, 0.25f);
    first->SetEase(Ease::Linear).OnComplete([&] { r.Add("first@" + std::to_string(Time::frameCount())); });
    auto second = Tweens::To(
        *this, [&] { return b; }, [&](float v) { b = v; }, 2.0f, 0.25f);
    second->SetEase(Ease::Linear);
    // In frames, the first tween runs 0 to 16, the interval 16 to 32 and the second tween 32 to
    // 48. InsertCallback places by absolute time, 0.125 s or frame 8, and neither moves nor
    // lengthens what was appended.
    s->AppendCallback([&] { r.Add("start@" + std::to_string(Time::frameCount())); })
        .Append(first)
        .AppendInterval(0.25f)
        .AppendCallback([&] { r.Add("gap@" + std::to_string(Time::frameCount())); })
        .Append(second)
        .InsertCallback(0.125f, [&] { r.Add("insert@" + std::to_string(Time::frameCount())); });
    s->OnComplete([&] { r.Add("done@" + std::to_string(Time::frameCount())); });
    EXPECT_FLOAT_EQ(s->Duration(), 0.75f);
    Frames(40);
    EXPECT_FLOAT_EQ(b, 1) << "the second tween runs from 0.5 s";
    Frames(8);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(r.Events(), (std::vector<std::string>{"start@1", "insert@8", "first@16", "gap@32", "done@48"}));
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, SequenceJoinsAndLoops) {
    float b = 0;
    int calls = 0;
    auto s = Tweens::NewSequence(*this);
    auto a = FloatTo(1, 0.25f);
    a->SetEase(Ease::Linear);
    auto joined = Tweens::To(
        *this, [&] { return b; }, [&](float v) { b = v; }, 4.0f, 0.5f);
    joined->SetEase(Ease::Linear);
    // Join starts its tween together with the one appended before it. The longer of the two sets
    // the length, so the callback lands at 0.5 s, frame 32, and not at 0.25 s.
    s->Append(a).Join(joined).AppendCallback([&] { ++calls; });
    s->SetLoops(2);
    Frames(16);
    EXPECT_EQ(value, 1);
    EXPECT_FLOAT_EQ(b, 2) << "joined: starts with the first";
    Frames(15);
    EXPECT_FLOAT_EQ(b, 3.875f);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b, 0) << "the second play starts over from the first start values";
    Frames(8);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Frames(24);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b, 4);
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayedCallOnEitherClock) {
    int scaled = 0, real = 0;
    Tweens::DelayedCall(*this, 0.5f, [&] { ++scaled; });
    Tweens::DelayedCall(
        *this, 0.5f, [&] { ++real; }, true);
    Time::SetTimeScale(0);
    Frames(32);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1);
    Frames(32);
    EXPECT_EQ(scaled, 1);
}

// Float frame times summed in float drift by a hair either way (at 120 fps, 60 frames of 1/120 s sum to
// less than 0.5 s; at 30 fps, a delay counted down by 15 frames stays above 0). Whole frames end a tween
// and its delay on the frame their lengths say, at every usual rate.
TEST_F(TweenTest, TweensAndDelaysEndOnTheFrameTheirLengthsSay) {
    for (const int fps : {30, 60, 120, 144}) {
        SCOPED_TRACE(fps);
        const float frame = 1.0f / static_cast<float>(fps);
        int completes = 0, calls = 0;
        auto t = FloatTo(1, 0.5f);
        t->SetDelay(0.5f).OnComplete([&] { ++completes; });
        Tweens::DelayedCall(*this, 0.5f, [&] { ++calls; });
        // At 30 frames a second the delay ends on frame 15 and the tween on frame 30, so each
        // check looks at the frame before and the frame itself.
        Frames(fps / 2 - 1, frame);
        EXPECT_EQ(calls, 0) << "the delayed call came a frame early";
        Frame(frame);
        EXPECT_EQ(calls, 1) << "the delayed call is late";
        Frames(fps / 2 - 1, frame);
        EXPECT_EQ(completes, 0) << "the tween ended a frame early";
        EXPECT_LT(value, 1);
        Frame(frame);
        EXPECT_EQ(completes, 1) << "the tween is late";
        EXPECT_EQ(value, 1);
        // Without this the next rate would start at its end value and fail the check for a value
        // below 1.
        value = 0;
    }
}

TEST_F(TweenTest, VectorColourAndRotationTweens) {
    Vector3 p{};
    Color c = Color::Black();
    Quaternion q{};
    Tweens::To(
        *this, [&] { return p; }, [&](Vector3 v) { p = v; }, Vector3{2, 4, 6}, 0.5f)
        ->SetEase(Ease::Linear);
    Tweens::To(
        *this, [&] { return c; }, [&](Color v) { c = v; }, Color::White(), 0.5f)
        ->SetEase(Ease::Linear);
    Tweens::To(
        *this, [&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 0.5f);
    Frames(16);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    Frames(16);
    EXPECT_EQ(p, (Vector3{2, 4, 6}));
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 90, 0)), 0, 0.1);
}

TEST_F(TweenTest, AResetDropsRunningTweens) {
    auto t = FloatTo(1, 10);
    Frame();
    ResetRegistry::ResetAll();
    LoadScene();
    Frame();
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    // Taken after the reset. The tween would last 640 frames, so a survivor would still be
    // changing the value in the four frames below.
    const float held = value;
    Frames(4);
    EXPECT_EQ(value, held);
}

}  // namespace
