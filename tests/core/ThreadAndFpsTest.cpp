/*
 * Tests the queue that brings callbacks onto the main thread, and the frame rate display.
 * Callbacks are queued with an owner and run when a frame is stepped; the tests cover a throwing
 * callback, queueing from inside a callback, dead owners and a second thread. The display tests
 * step whole measurements of frames, then check the stored history, its extremes and the drawn
 * commands.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "engine/gui/Gui.h"
#include "game/core/FPS.h"
#include "game/core/ThreadManager.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace game;

namespace {

class ThreadManagerTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        dispatcher = &scene().CreateObject("ThreadManager").AddComponent<ThreadManager>();
        // Both hooks write to the same recorder, so the tests can check the order of the panel and
        // the event as well as their text.
        ThreadManager::showPanel = [this](const std::string& panel, const std::string& arg) {
            rec.Add(panel + ":" + arg);
        };
        ThreadManager::sendEvent = [this](const std::string& a, const std::string&) {
            rec.Add("event:" + a);
        };
    }
    ThreadManager* dispatcher = nullptr;
};

TEST_F(ThreadManagerTest, AFailureDropsTheRestAndIsShownOnce) {
    EXPECT_EQ(ThreadManager::instance(), dispatcher);
    Frame();
    // A frame with an empty queue must show nothing, so what is recorded later comes from the
    // failure.
    EXPECT_TRUE(rec.Events().empty());
    std::vector<int> ran;
    ThreadManager::Do(*this, [&] { ran.push_back(1); });
    ThreadManager::Do(*this, [] { throw std::runtime_error("boom"); });
    ThreadManager::Do(*this, [&] { ran.push_back(3); });
    Frame();
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1u);
    ASSERT_EQ(rec.Events().size(), 2u);
    EXPECT_EQ(rec.Events()[0], "TextTipPanel:" + ThreadManager::DisplayText("exception: boom\n"));
    EXPECT_EQ(rec.Events()[1], "event:error2");
    EXPECT_EQ(ThreadManager::QueuedCount(), 0u);
    // A second frame shows that the third callback was thrown away with the queue and not just put
    // off.
    Frame();
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(ThreadManagerTest, CallbacksQueuedDuringTheWalkRunInTheSameFrame) {
    int calls = 0;
    ThreadManager::Do(*this, [&] {
        ++calls;
        ThreadManager::Do(*this, [&] { ++calls; });
    });
    // This sits between the outer callback and the one it queues, so a total of 2 also shows that
    // an empty callback does not end the walk.
    ThreadManager::Do(*this, nullptr);
    Frame();
    EXPECT_EQ(calls, 2);
    // The words "in", "at" and "x0" and the brackets and colon are removed but the spaces stay,
    // which leaves two spaces before "ok".
    EXPECT_EQ(ThreadManager::DisplayText("in at x0()[]:<>ok"), "  ok");
}

TEST_F(ThreadManagerTest, ACallbackWhoseOwnerDiedIsDropped) {
    SceneObject& panel = scene().CreateObject("Panel");
    std::vector<std::string> ran;
    ThreadManager::Do(panel, [&] { ran.push_back("panel"); });
    ThreadManager::Do(*this, [&] { ran.push_back("test"); });
    // The owner dies after queueing but before the frame. Only its own entry is dropped, unlike a
    // thrown exception, which also drops what follows.
    scene().Destroy(panel);
    Frame();
    EXPECT_EQ(ran, std::vector<std::string>{"test"});
}

// Another thread hands work over while the main thread steps frames: every callback runs once, on
// the main thread, in the order the worker queued it; one whose owner died meanwhile is dropped.
TEST_F(ThreadManagerTest, WorkFromAnotherThreadRunsOnTheMainThreadInOrder) {
    constexpr int kCount = 500;
    // Shared with the worker, so a worker left behind by a failure touches nothing freed.
    struct Shared {
        std::thread::id mainThread = std::this_thread::get_id();
        std::vector<int> ran;  // main thread only
        bool offMain = false;
        std::promise<void> posted;
    };
    auto shared = std::make_shared<Shared>();
    std::future<void> done = shared->posted.get_future();
    auto gone = std::make_unique<Trackable>();
    // Both references are taken on this thread before the worker starts. The worker gets copies
    // and never touches the test or the doomed object itself.
    const LifeRef test = Life(), doomed = gone->Life();
    std::thread worker([shared, test, doomed] {
        for (int i = 0; i < kCount; ++i) {
            ThreadManager::Do(test, [shared, i] {
                shared->offMain = shared->offMain || std::this_thread::get_id() != shared->mainThread;
                shared->ran.push_back(i);
            });
            ThreadManager::Do(doomed, [shared] { shared->ran.push_back(-1); });
        }
        // Set after the last `Do`, so a ready future means that everything has been queued, though
        // not yet run.
        shared->posted.set_value();
    });
    // No frame has been stepped so far, so no -1 can have run while the owner was alive, however
    // far ahead the worker is.
    gone.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A zero wait only polls, so frames go on running while the worker queues. The deadline turns
    // a stuck worker into a failure instead of a hang.
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline)
        Frame();
    const bool finished = done.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
    // A thread object that is still joinable ends the process when destroyed, so this has to be
    // settled before the assertion below can leave the test.
    if (finished)
        worker.join();
    else
        worker.detach();
    ASSERT_TRUE(finished) << "the worker did not finish in time";
    // Picks up callbacks queued after the last frame of the loop but before the future became
    // ready.
    Frame();
    const std::vector<int>& ran = shared->ran;
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kCount)) << "each once, none of the dead owner's";
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(shared->offMain);
    EXPECT_EQ(ThreadManager::QueuedCount(), 0u);
}

class FpsTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        fps = &scene().CreateObject("FPS").AddComponent<FPS>();
    }
    FPS* fps = nullptr;
};

TEST_F(FpsTest, KeepsTwentyOneMeasurementsOfASteadyRate) {
    // A default frame lasts 1/64 s, so 16 frames cover 0.25 s and complete one measurement of 64.
    Frames(16);
    ASSERT_EQ(fps->History().size(), 1u);
    EXPECT_FLOAT_EQ(fps->New(), 64);
    // Forty more measurements make 41, of which the newest 21 are kept.
    Frames(16 * 40);
    EXPECT_EQ(fps->History().size(), 21u);
    EXPECT_EQ(fps->Cap(), 21u);
    const auto& cmds = Gui::Render();
    // The background is command 0 and the bars are 1 to 21, oldest first. Two more commands follow
    // at 22 and 23, then three at 24 to 26.
    ASSERT_EQ(cmds.size(), 1u + 21u + 2u + 3u);
    EXPECT_EQ(cmds[0].rect, (Rect{2220, 20, 160, 160}));
    EXPECT_EQ(cmds[0].color, Color(0, 0, 0, 0.75f));
    for (int i = 1; i <= 21; ++i) EXPECT_EQ(cmds[i].rect.height, 120) << "all equal: full height";
    EXPECT_EQ(cmds[21].color, Color(1, 0.5f, 0, 1)) << "the newest bar";
    // The bars end at 2220 + 110 = 2330, and the newest starts one step of 100/21 before that, at
    // about 2325.24.
    EXPECT_FLOAT_EQ(cmds[21].rect.x, 2220 + 110 - 100.0f / 21);
    EXPECT_EQ(cmds[24].text, "64.0");
    EXPECT_EQ(cmds[26].color, Color(1, 0.6f, 0.2f, 1));
}

TEST_F(FpsTest, TheMaximumIsRecomputedWhenItLeaves) {
    Frames(32, 1.0f / 128);  // one measurement of 128
    EXPECT_FLOAT_EQ(fps->Max(), 128);
    // Twenty measurements of 64 join the one of 128, which fills the 21 places with 128 as the
    // oldest. The next one pushes it out.
    Frames(16 * 20);
    EXPECT_FLOAT_EQ(fps->Max(), 128);
    Frames(16);
    EXPECT_FLOAT_EQ(fps->Max(), 64);
    EXPECT_FLOAT_EQ(fps->Min(), 64);

    fps->SetEnabled(false);
    EXPECT_TRUE(fps->History().empty());
    EXPECT_EQ(fps->Max(), 0);
    EXPECT_TRUE(Gui::Render().empty());
    fps->SetEnabled(true);
    // Sixteen frames are needed again for the first entry, as disabling emptied the history.
    Frames(16);
    EXPECT_EQ(fps->History().size(), 1u);
}

}  // namespace
