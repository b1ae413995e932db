/*
 * Checks what one frame does with time and with scene changes: clocks and fixed physics steps
 * follow the time scale, and a scene load waits for the frame's end. The physics test fills the
 * engine's empty slots with callbacks that only write their names. The scene tests ask for a load
 * from inside a probe's update.
 */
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
