/*
 * Drives the timer table with fixed frames of 1/64 s, so a delay converts exactly to a number of
 * frames. A handler is the key to its timer: tests start it, step frames, then query the same
 * handler. They cover one-shot and repeating timers, scaled and real clocks, delayed removal, the
 * messages for misuse, and handlers or callback owners that die early.
 */
#include <gtest/gtest.h>

#include "game/core/TimerManager.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace game;

namespace {

class TimerTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TimerManager::Init();
    }
};

TEST_F(TimerTest, OneShotsFireOnceAtTheirTime) {
    int zero = 0, later = 0;
    TimerHandler now(0, {*this, [&] { ++zero; }}, false);
    // Half a second is 32 frames: the first frame below, the 30 after it, and the one on which it
    // fires.
    TimerHandler half(0.5f, {*this, [&] { ++later; }}, false);
    TimerManager::StartTimer(now);
    TimerManager::StartTimer(half);
    Frame();
    EXPECT_EQ(zero, 1);
    Frames(30);
    EXPECT_EQ(later, 0);
    Frame();
    EXPECT_EQ(later, 1);
    Frames(10);
    EXPECT_EQ(zero + later, 2);
    EXPECT_TRUE(TimerManager::TimerIsFinished(half));
    EXPECT_TRUE(TimerManager::TimerExists(half)) << "kept until cleared";
}

TEST_F(TimerTest, RepeatingTimersCountTheirCalls) {
    std::vector<std::uint64_t> at;
    // The first call comes after the delay of 1 s, or 64 frames, and the other two at intervals of
    // 0.5 s, or 32 frames.
    TimerHandler loop(1, {*this, [&] { at.push_back(Time::frameCount()); }}, true, 0.5f, 3, false);
    TimerManager::StartTimer(loop);
    Frames(200);
    // The start step took frame 1; counting starts on frame 2.
    EXPECT_EQ(at, (std::vector<std::uint64_t>{65, 97, 129}));
    EXPECT_TRUE(TimerManager::TimerIsFinished(loop));
    EXPECT_EQ(TimerManager::GetRemainingLoopTimes(loop), 0);

    int endless = 0;
    // A loop count of -1 never runs out. With no delay the calls fall on frames 1, 17, 33 and 49
    // of the 64; the fifth would need frame 65.
    TimerHandler forever(0, {*this, [&] { ++endless; }}, true, 0.25f, -1, false);
    TimerManager::StartTimer(forever);
    Frames(64);
    EXPECT_EQ(endless, 4);
    EXPECT_FALSE(TimerManager::TimerIsFinished(forever));
}

TEST_F(TimerTest, ClocksPauseAndResume) {
    TimerHandler scaled(1, {}, false), real(1, {}, true);
    TimerManager::StartTimer(scaled);
    TimerManager::StartTimer(real);
    // The pause stops only the timer on scaled time. The one on real time loses 32/64 = 0.5 s.
    gm->ChangeGameState(GameState::Pause);
    Frames(32);
    EXPECT_FLOAT_EQ(TimerManager::GetRemainingTime(scaled), 1);
    EXPECT_FLOAT_EQ(TimerManager::GetRemainingTime(real), 0.5f);
    gm->ChangeGameState(GameState::Gaming);

    TimerManager::StopTimer(scaled);
    EXPECT_TRUE(TimerManager::TimerIsPaused(scaled));
    Frames(16);
    EXPECT_FLOAT_EQ(TimerManager::GetRemainingTime(scaled), 1);
    TimerManager::ResumeTimer(scaled);
    Frames(16);
    EXPECT_FLOAT_EQ(TimerManager::GetRemainingTime(scaled), 0.75f);
    // The timer is already running here, so a second resume only logs an error.
    TimerManager::ResumeTimer(scaled);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TimerHandler 没被暂停，无法 继续运行 计时器！"));

    TimerManager::StartTimer(scaled);
    EXPECT_FLOAT_EQ(TimerManager::GetRemainingTime(scaled), 1) << "a restart counts from the delay again";
}

TEST_F(TimerTest, ClearingRemovesAtTheEndOfTheNextStep) {
    int calls = 0;
    TimerHandler t(0.25f, {*this, [&] { ++calls; }}, false);
    TimerManager::StartTimer(t);
    // Clearing only marks the timer, which still exists until the next step ends. Clearing a null
    // handler does nothing.
    TimerManager::ClearTimer(&t);
    TimerManager::ClearTimer(nullptr);
    EXPECT_TRUE(TimerManager::TimerExists(t));
    Frame();
    EXPECT_FALSE(TimerManager::TimerExists(t));
    TimerManager::StartTimer(t);
    // Sixteen frames are exactly the 0.25 s delay, counted afresh from the second start.
    Frames(16);
    EXPECT_EQ(calls, 1) << "a fresh record";
}

TEST_F(TimerTest, QueriesOnUnknownHandlersSayWhatIsWrong) {
    TimerHandler none;
    // Constructing a repeating handler with a loop count of 0 logs at once, so its message comes
    // first in the list below, before those of the queries.
    TimerHandler zeroLoops(1, {}, true, 1, 0, false);
    EXPECT_EQ(TimerManager::GetRemainingTime(none), 0);
    EXPECT_FALSE(TimerManager::TimerIsPaused(none));
    EXPECT_FALSE(TimerManager::TimerIsFinished(none));
    TimerManager::ResumeTimer(none);
    // Stopping an unknown handler is silent: no entry in the list below belongs to this call.
    TimerManager::StopTimer(none);
    // The default handler does not repeat, and that is reported before the fact that it was never
    // started. The next handler does repeat, so it gets the other message.
    EXPECT_EQ(TimerManager::GetRemainingLoopTimes(none), 0);
    EXPECT_EQ(TimerManager::GetRemainingLoopTimes(zeroLoops), 0);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "循环次数为0？？？考虑是不是填错了", "TimerHandler 还没启动，无法获取剩余时间！",
                  "TimerHandler 还没启动，无法查看计时器的 暂停状态！",
                  "TimerHandler 还没启动，无法查看计时器 是否 完成执行！",
                  "TimerHandler 还没启动，无法 继续运行 计时器！", "TimerHandler 不是循环计时器！",
                  "TimerHandler 还没启动，无法 查看 计时器的 剩余循环次数！！"}));
}

TEST_F(TimerTest, CallbacksMayStartTimersAndHandlersMayDie) {
    int second = 0;
    TimerHandler inner(0, {*this, [&] { ++second; }}, false);
    // Adds to the timer table while the table is being stepped, which must not upset the walk.
    TimerHandler outer(0, {*this, [&] { TimerManager::StartTimer(inner); }}, false);
    TimerManager::StartTimer(outer);
    Frame();
    EXPECT_TRUE(TimerManager::TimerExists(inner));
    Frame();
    EXPECT_EQ(second, 1);

    // A timer that restarts itself from its callback runs its fresh countdown, one-shot or repeating.
    int again = 0, loops = 0;
    // Built without a callback because the callback has to refer to the handler itself.
    TimerHandler once(0.25f, {}, false);
    once.callBack = {*this, [&] {
                         // Restarts on the first call only; otherwise the timer would never finish
                         // and the checks below could not hold.
                         if (++again == 1) TimerManager::StartTimer(once);
                     }};
    TimerHandler twice(0.25f, {}, true, 0.25f, 1, false);
    twice.callBack = {*this, [&] {
                          if (++loops == 1) TimerManager::StartTimer(twice);
                      }};
    TimerManager::StartTimer(once);
    TimerManager::StartTimer(twice);
    // Both fire on the 16th frame and restart inside the call. Ending the old run must not mark
    // the new one finished or use up its single loop.
    Frames(16);
    EXPECT_EQ(again, 1);
    EXPECT_FALSE(TimerManager::TimerIsFinished(once));
    EXPECT_EQ(TimerManager::GetRemainingLoopTimes(twice), 1);
    Frames(16);
    EXPECT_EQ(again, 2);
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(TimerManager::TimerIsFinished(once));
    EXPECT_TRUE(TimerManager::TimerIsFinished(twice));

    int calls = 0;
    auto doomed =
        std::make_unique<TimerHandler>(0.1f, engine::OwnedFn<void()>{*this, [&] { ++calls; }}, false);
    TimerManager::StartTimer(*doomed);
    // Counts the earlier timers too, so the check below shows that just this one record went with
    // its handler.
    const std::size_t before = TimerManager::Count();
    doomed.reset();
    Frames(16);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TimerManager::Count(), before - 1);

    // The callback's owner dies, the handler lives on: the timer runs without calling it.
    auto owner = std::make_unique<Trackable>();
    // Each 0.1 s wait takes at most 7 frames, since 7/64 is about 0.109, so both loops are over
    // within the 16 frames below.
    TimerHandler orphan(0.1f, {*owner, [&] { ++calls; }}, true, 0.1f, 2, false);
    TimerManager::StartTimer(orphan);
    owner.reset();
    Frames(16);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(TimerManager::TimerIsFinished(orphan));
}

}  // namespace
