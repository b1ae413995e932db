/*
 * Drives coroutine routines through engine frames and checks on which frame each wait lets its
 * routine go on. A test starts a routine on a component, advances the clock with Frame or Frames,
 * and compares what the routine wrote to the recorder. Frames last 1/64 s unless a length is
 * passed, so 0.25 s is 16 of them. The routine lambdas capture nothing and take parameters
 * instead, since a coroutine frame copies its parameters while captures would stay behind in the
 * closure object.
 */
#include <gtest/gtest.h>

#include "engine/time/Routine.h"
#include "tests/engine/scene/Probe.h"

using namespace engine;
using namespace testsupport;
using ::testing::ElementsAre;

namespace {

class RoutineTest : public EngineTest {
protected:
    // The scene is loaded by the first call and shared by later ones, so several hosts can live
    // side by side. The cached pointer is not refreshed, so a test that replaces the scene creates
    // its host from LoadScene directly.
    Component& Host(const std::string& name = "host") {
        if (!scene_) scene_ = &LoadScene();
        return scene_->CreateObject(name).AddComponent<Probe>();
    }
    Scene* scene_ = nullptr;
};

Routine Steps(Recorder* rec, float scaled, float real) {
    rec->Add("begin");
    co_await WaitForSeconds{scaled};
    rec->Add("scaled");
    co_await WaitForSecondsRealtime{real};
    rec->Add("real");
    co_await NextFrame{};
    rec->Add("frame");
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndThenOnItsClocks) {
    Component& host = Host();
    RoutineHandle h = StartRoutine(host, Steps(&rec, 0.25f, 0.25f));
    EXPECT_THAT(rec.Events(), ElementsAre("begin"));
    Frames(15);  // 15/64 s
    EXPECT_THAT(rec.Events(), ElementsAre("begin"));
    Frame();  // 16/64 s = 0.25 s
    EXPECT_THAT(rec.Events(), ElementsAre("begin", "scaled"));

    // Real time runs on while the scale is 0.
    Time::SetTimeScale(0);
    // The real wait began on frame 16, when the scaled one ended, so it is due on frame 32: 15
    // frames are one too few.
    Frames(15);
    EXPECT_EQ(rec.Events().size(), 2u);
    Frame();
    EXPECT_EQ(rec.Events().back(), "real");
    // NextFrame was awaited during frame 32, so it resumes on frame 33 and not within the same
    // one.
    Frame();
    EXPECT_EQ(rec.Events().back(), "frame");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ScaledWaitHoldsWhilePausedAndZeroWaitResumesNextFrame) {
    Component& host = Host();
    auto routine = [](Recorder* r) -> Routine {
        co_await WaitForSeconds{0};
        r->Add("zero");
        co_await WaitForSeconds{0.5f};
        r->Add("half");
    };
    StartRoutine(host, routine(&rec));
    EXPECT_TRUE(rec.Events().empty());
    Frame();
    EXPECT_THAT(rec.Events(), ElementsAre("zero"));
    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_EQ(rec.Events().size(), 1u);
    Time::SetTimeScale(2);
    Frames(16);  // 16/64 s real x 2
    EXPECT_THAT(rec.Events(), ElementsAre("zero", "half"));
}

// A wait resumes on the frame its length says, at rates whose frames are no binary fraction of a second.
TEST_F(RoutineTest, WaitsEndOnTheFrameTheirLengthSays) {
    struct Case {
        float wait, frame;
        int frames;  // the frame (after the start) that resumes
    };
    const Case cases[] = {
        {0.5f, 1.0f / 60, 30}, {0.3f, 0.1f, 3},         {0.1f, 1.0f / 60, 6},
        {1.0f, 1.0f / 30, 30}, {0.25f, 1.0f / 144, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        Component& host = Host();
        Frames(7, c.frame);  // not from zero
        // One int reports both waits: -1 is none yet, a plain frame number is the end of the
        // scaled wait, and a number times 100 the end of the real one. With 6 frames per wait it
        // goes from -1 to 6 to 1200.
        int resumedAfter = -1;
        int frames = 0;
        auto waits = [](float scaled, float real, int* frame, const int* now) -> Routine {
            co_await WaitForSeconds{scaled};
            *frame = *now;
            co_await WaitForSecondsRealtime{real};
            *frame = *now * 100;
        };
        StartRoutine(host, waits(c.wait, c.wait, &resumedAfter, &frames));
        while (frames < 2 * c.frames + 2 && resumedAfter < 100) {
            ++frames;
            Frame(c.frame);
            if (frames == c.frames - 1) {
                EXPECT_EQ(resumedAfter, -1) << "the scaled wait ended early";
            }
            if (frames == c.frames) {
                EXPECT_EQ(resumedAfter, c.frames) << "the scaled wait";
            }
        }
        EXPECT_EQ(resumedAfter, 2 * c.frames * 100) << "the real wait";
    }
}

TEST_F(RoutineTest, OneWaitObjectServesManyRoutines) {
    static const WaitForSeconds shared{0.25f};
    // The tag is taken by value so that the coroutine frame owns the text; a reference to the
    // temporary made from the literal would dangle after the first suspension.
    auto routine = [](Recorder* r, std::string tag) -> Routine {
        co_await shared;
        r->Add(tag);
    };
    Component& a = Host("a");
    StartRoutine(a, routine(&rec, "first"));
    Frames(8);
    // Started 8 frames in, this one is due on frame 24 while the first is due on frame 16, so the
    // deadline must belong to the routine and not to the shared wait.
    StartRoutine(a, routine(&rec, "second"));
    Frames(8);
    EXPECT_THAT(rec.Events(), ElementsAre("first"));
    Frames(8);
    EXPECT_THAT(rec.Events(), ElementsAre("first", "second"));
}

TEST_F(RoutineTest, EndsWithItsHostsDeactivationOrDestructionAndByStop) {
    auto forever = [](Recorder* r, std::string tag) -> Routine {
        for (;;) {
            co_await NextFrame{};
            r->Add(tag);
        }
    };
    Component& a = Host("a");
    Component& b = Host("b");
    Component& c = Host("c");
    RoutineHandle ha = StartRoutine(a, forever(&rec, "a"));
    RoutineHandle hb = StartRoutine(b, forever(&rec, "b"));
    RoutineHandle hc = StartRoutine(c, forever(&rec, "c"));
    Frame();
    EXPECT_EQ(rec.Events().size(), 3u);
    rec.Clear();

    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);  // reactivating does not bring it back
    scene().Destroy(b.gameObject());
    StopRoutine(hc);
    Frames(3);
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_FALSE(hc.IsRunning());
    EXPECT_EQ(Routines::RunningCount(), 0u);

    // Starting on an inactive object is refused.
    a.gameObject().SetActive(false);
    EXPECT_TRUE(StartRoutine(a, forever(&rec, "x")).Empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, StopAllAndSelfDestroyInsideTheRoutine) {
    auto selfDestroy = [](Recorder* r, Component* host) -> Routine {
        co_await NextFrame{};
        Destroy(host->gameObject());
        r->Add("after destroy");  // runs on to the next wait, then ends
        co_await NextFrame{};
        r->Add("never");
    };
    Component& a = Host("a");
    StartRoutine(a, selfDestroy(&rec, &a));
    Component& b = Host("b");
    auto wait = [](Recorder* r) -> Routine {
        co_await WaitForSeconds{1};
        r->Add("b");
    };
    StartRoutine(b, wait(&rec));
    StartRoutine(b, wait(&rec));
    StopAllRoutines(b);
    // Well past the 64 frames of the one-second wait, so either routine of b would have recorded
    // by now had StopAllRoutines missed it.
    Frames(100);
    EXPECT_THAT(rec.Events(), ElementsAre("after destroy"));
}

Routine Child(Recorder* r, int n) {
    r->Add("child" + std::to_string(n));
    co_await WaitForSeconds{0.25f};
    r->Add("child done" + std::to_string(n));
}

Routine Instant() {
    co_return;
}

// Awaiting a child holds the parent until the child's body has ended. If each child that ends at
// once resumed its parent through a nested call, the loop would pile up 200000 of them.
Routine Parent(Recorder* r) {
    co_await Child(r, 1);
    r->Add("between");
    co_await Child(r, 2);
    // A long chain of children that end at once must not grow the stack.
    for (int i = 0; i < 200000; ++i) co_await Instant();
    r->Add("end");
}

TEST_F(RoutineTest, ChildRoutinesRunInlineAndLongInstantChainsDoNotOverflow) {
    Component& host = Host();
    StartRoutine(host, Parent(&rec));
    EXPECT_THAT(rec.Events(), ElementsAre("child1"));
    Frames(16);
    // Frame 16 ends the first child and, still within that frame, resumes the parent and starts
    // the second child, whose wait is then due on frame 32.
    EXPECT_THAT(rec.Events(), ElementsAre("child1", "child done1", "between", "child2"));
    Frames(16);
    EXPECT_THAT(rec.Events(),
                ElementsAre("child1", "child done1", "between", "child2", "child done2", "end"));
}

TEST_F(RoutineTest, ConditionAndEndOfFrameWaits) {
    Component& host = Host();
    bool open = false;
    auto routine = [](Recorder* r, bool* flag) -> Routine {
        // A named local lives in the coroutine frame, so the predicate stays valid while the
        // routine is suspended on it.
        const WaitUntil opened{[flag] { return *flag; }};
        co_await opened;
        r->Add("open");
        co_await WaitForEndOfFrame{};
        r->Add("end of frame");
    };
    StartRoutine(host, routine(&rec, &open));
    Frames(5);
    EXPECT_TRUE(rec.Events().empty());
    open = true;
    Frame();
    EXPECT_THAT(rec.Events(), ElementsAre("open", "end of frame")) << "end of frame comes in the same frame";
}

// A routine-local object that reads its host when the routine's frame goes.
struct ReadsHost {
    const Component* host;
    Recorder* rec;
    // Reading the name through the pointer needs a live host, so the coroutine frame has to be
    // destroyed first.
    ~ReadsHost() { rec->Add("released on " + host->gameObject().name()); }
};

// The endless loop never reaches its end, so the guard is destroyed only when the suspended
// coroutine frame itself is.
Routine HoldsItsHost(const Component* host, Recorder* rec) {
    const ReadsHost guard{host, rec};
    for (;;) co_await NextFrame{};
}

TEST_F(RoutineTest, EndedRoutinesLetGoOfTheirFramesBeforeTheirHostsAreFreed) {
    const std::vector<std::pair<std::string, void (*)(Component&)>> teardowns = {
        {"host destroyed",
         [](Component& host) {
             Destroy(host.gameObject());
             Engine::Step(kFrame);
         }},
        {"host destroyed with a delay",
         [](Component& host) {
             Destroy(host.gameObject(), kFrame);
             Engine::Step(kFrame);
         }},
        {"routine stopped, then host destroyed",
         [](Component& host) {
             StopAllRoutines(host);
             Destroy(host.gameObject());
             Engine::Step(kFrame);
         }},
        {"scene load asked for",
         [](Component&) {
             SceneManager::ReloadActive();
             Engine::Step(kFrame);
         }},
        {"scene load between frames",
         [](Component& host) { SceneManager::LoadNow(host.scene().buildIndex()); }},
        {"engine reset", [](Component&) { Engine::Reset(); }},
    };
    for (const auto& [name, teardown] : teardowns) {
        SCOPED_TRACE(name);
        rec.Clear();
        Component& host = LoadScene().CreateObject("host").AddComponent<Probe>();
        StartRoutine(host, HoldsItsHost(&host, &rec));
        Frame();
        // The host may be gone after this call, so the checks below use only the recorder and the
        // running count.
        teardown(host);
        EXPECT_THAT(rec.Events(), ElementsAre("released on host"));
        EXPECT_EQ(Routines::RunningCount(), 0u);
    }
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsTheRoutine) {
    Component& host = Host();
    auto throwing = []() -> Routine {
        // Waiting first moves the throw out of StartRoutine and into the frame, where it must not
        // escape from Frame.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    StartRoutine(host, throwing());
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

}  // namespace
