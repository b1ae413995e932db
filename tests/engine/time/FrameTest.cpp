#include <gtest/gtest.h>

#include <algorithm>

#include "engine/time/Routine.h"
#include "tests/engine/scene/Probe.h"

using namespace engine;
using namespace testsupport;

namespace {

class FrameTest : public EngineTest {};

// Fills the two physics slots, which no facility of this layer uses, for one test.
class PhysicsWitness {
public:
    PhysicsWitness() {
        // The list is static and outlives the object, so entries of an earlier use are dropped
        // first.
        events().clear();
        Engine::Register(FrameSlot::PhysicsStep, [] { events().push_back("step"); });
        Engine::Register(FrameSlot::TriggerDelivery, [] { events().push_back("triggers"); });
    }
    ~PhysicsWitness() {
        // Empties the slots again, so that later frames do not go on writing to the list.
        Engine::Register(FrameSlot::PhysicsStep, nullptr);
        Engine::Register(FrameSlot::TriggerDelivery, nullptr);
    }
    // A copy would empty the slots in its destructor while the original still relies on them.
    PhysicsWitness(const PhysicsWitness&) = delete;
    PhysicsWitness& operator=(const PhysicsWitness&) = delete;

    static std::vector<std::string>& events() {
        static std::vector<std::string> all;
        return all;
    }
    static long Steps() { return std::count(events().begin(), events().end(), "step"); }
};

TEST_F(FrameTest, ClocksAndFixedStepsFollowTheTimeScale) {
    LoadScene();
    const PhysicsWitness physics;
    Frame(3 * kFrame);
    EXPECT_EQ(PhysicsWitness::events(), (std::vector<std::string>{"step", "triggers", "step", "triggers"}))
        << "triggers are delivered after each step";
    Frames(64);  // 1 s more
    // The clock stands at 67/64 s, about 1.047 s. That fits 52 steps of 0.02 s, which make 1.04 s.
    EXPECT_EQ(PhysicsWitness::Steps(), 52);
    EXPECT_DOUBLE_EQ(Time::time(), 1 + 3 * kFrame);
    // One long frame and 64 normal ones: frames are counted, not their length.
    EXPECT_EQ(Time::frameCount(), 65u);

    Time::SetTimeScale(0.5f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    // The 0.25 s frame adds 0.125 s here at half scale, and the full 0.25 s to the unscaled clock
    // below.
    EXPECT_DOUBLE_EQ(Time::time(), 1.125 + 3 * kFrame);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.25 + 3 * kFrame);

    Time::SetTimeScale(0);
    const long before = PhysicsWitness::Steps();
    Frames(10);
    EXPECT_EQ(PhysicsWitness::Steps(), before) << "no physics while the clock stands";
}

// Float frame times summed drift: 30 frames of 1.0f / 60 are 0.500000026 s, and a window of 0.5 s would
// end a frame early. Whole frames of the usual rates add up exactly instead.
TEST_F(FrameTest, WholeFramesAddUpExactlyAtEveryUsualRate) {
    for (const int fps : {24, 25, 30, 50, 60, 64, 90, 120, 144, 240}) {
        SCOPED_TRACE(fps);
        Engine::Reset();
        const float delta = 1.0f / static_cast<float>(fps);
        EXPECT_EQ(Time::DurationTicks(delta), Time::kTicksPerSecond / fps);
        Frames(fps / 3, delta);  // a start that is no whole number of a second's binary fractions
        const double then = Time::time();
        const double unscaledThen = Time::unscaledTime();
        Frames(fps * 7, delta);
        EXPECT_EQ(Time::Since(then), 7.0);
        EXPECT_EQ(Time::UnscaledSince(unscaledThen), 7.0);
        Frames(fps - fps / 3, delta);
        EXPECT_EQ(Time::time(), 8.0);
        EXPECT_EQ(Time::ticks(), 8 * Time::kTicksPerSecond);
    }
    // Half a second of 60 fps frames is 0.5 s, not a hair more.
    Engine::Reset();
    Frames(30, 1.0f / 60);
    EXPECT_EQ(Time::time(), 0.5);
    EXPECT_EQ(Time::unscaledTime(), 0.5);

    // Durations given as floats stand for the roundest tick count they are nearest to.
    struct Case {
        float seconds;
        Time::Ticks ticks;
    };
    const Case cases[] = {
        {0.1f, Time::kTicksPerSecond / 10},
        {0.3f, Time::kTicksPerSecond * 3 / 10},
        {0.05f, Time::kTicksPerSecond / 20},
        {0.02f, Time::kTicksPerSecond / 50},
        {0.5f, Time::kTicksPerSecond / 2},
        {30.0f, Time::kTicksPerSecond * 30},
        {0.0f, 0},
        {-1.0f, 0},
        {1e-12f, 0},
        {1.0f / 3, Time::kTicksPerSecond / 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Time::DurationTicks(c.seconds), c.ticks) << c.seconds;
    EXPECT_EQ(Time::Seconds(0.1f), 0.1);
    // An odd length keeps its own value to the tick.
    EXPECT_NEAR(static_cast<double>(Time::DurationTicks(0.0123457f)), 0.0123457 * Time::kTicksPerSecond, 2);

    // Fixed steps of 1/50 s: a second of 60 fps frames makes exactly 50 whatever the start.
    Engine::Reset();
    const PhysicsWitness physics;
    for (int second = 0; second < 3; ++second) {
        const long before = PhysicsWitness::Steps();
        Frames(60, 1.0f / 60);
        EXPECT_EQ(PhysicsWitness::Steps() - before, 50) << second;
    }
}

TEST_F(FrameTest, ASceneLoadAskedForDuringAFrameIsAppliedAtItsEnd) {
    SceneManager::Register(5, "Next", [](Scene& s) { s.CreateObject("next"); });
    Scene& first = LoadScene();
    Probe& p = AddProbe(first.CreateObject("o"), rec, "o");
    Scene* seenByLateUpdate = nullptr;
    p.onUpdate = [&](Probe&) {
        SceneManager::Load(5);
        // Read right after the request and still inside the update, so it shows that Load did not
        // switch scenes on the spot.
        seenByLateUpdate = SceneManager::Active();
    };
    Frame();
    EXPECT_EQ(seenByLateUpdate, &first) << "the frame runs on in the scene it began with";
    EXPECT_EQ(SceneManager::Active()->buildIndex(), 5);
    EXPECT_EQ(rec.Events().back(), "o.OnDestroy") << "the old scene ended after its late updates";
}

TEST_F(FrameTest, ASceneLoadForcedInTheMiddleOfAFrameAsserts) {
    SceneManager::Register(5, "Next", [](Scene&) {});
    Probe& p = AddProbe(LoadScene().CreateObject("o"), rec, "o");
    p.onUpdate = [](Probe&) { SceneManager::LoadNow(5); };
    // LoadNow belongs between frames. The death is expected in debug builds; where NDEBUG is
    // defined, this macro just runs the frame.
    EXPECT_DEBUG_DEATH(Frame(), "scene load forced during a frame");
}

}  // namespace
