#include <gtest/gtest.h>

#include "engine/time/Routine.h"
#include "tests/engine/scene/Probe.h"

using namespace engine;
using namespace testsupport;

namespace {

class FrameTest : public EngineTest {};

TEST_F(FrameTest, PhasesRunInTheWrittenOrder) {
    Scene& s = LoadScene();
    Probe& p = AddProbe(s.CreateObject("o"), rec, "c");
    Engine::AddHook(FramePhase::LatchInput, [this] { rec.Add("input"); });
    Engine::AddHook(FramePhase::FixedStep, [this] { rec.Add("fixed"); });
    Engine::AddHook(FramePhase::Animate, [this] { rec.Add("animate"); });
    auto routine = [](Recorder* r) -> Routine {
        for (;;) {
            co_await NextFrame{};
            r->Add("routine");
            co_await WaitForEndOfFrame{};
            r->Add("endOfFrame");
        }
    };
    StartRoutine(p, routine(&rec));
    rec.Clear();
    Frame(0.02f);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"input", "fixed", "c.Start", "c.Update", "routine", "animate",
                                                       "c.LateUpdate", "endOfFrame"}));
}

TEST_F(FrameTest, ClocksAndFixedStepsFollowTheTimeScale) {
    LoadScene();
    int fixed = 0;
    Engine::AddHook(FramePhase::FixedStep, [&] { ++fixed; });
    Frames(64);  // 1 s
    EXPECT_EQ(fixed, 50);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_EQ(Time::frameCount(), 64u);

    Time::SetTimeScale(0.5f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(Time::time(), 1.125);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.25);

    Time::SetTimeScale(0);
    fixed = 0;
    Frames(10);
    EXPECT_EQ(fixed, 0) << "no physics while the clock stands";
}

TEST_F(FrameTest, ASceneLoadAskedForDuringAFrameIsAppliedAtItsEnd) {
    SceneManager::Register(5, "Next", [](Scene& s) { s.CreateObject("next"); });
    Scene& first = LoadScene();
    Probe& p = AddProbe(first.CreateObject("o"), rec, "o");
    Scene* seenByLateUpdate = nullptr;
    p.onUpdate = [&](Probe&) {
        SceneManager::Load(5);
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
    EXPECT_DEBUG_DEATH(Frame(), "scene load forced during a frame");
}

}  // namespace
