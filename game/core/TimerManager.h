#pragma once
// TimerManager: a static timer service. A caller describes a timer with a TimerHandler, keeps it as
// the timer's identity and starts it; GM::OnUpdate counts every running timer down once per frame on
// its clock (scaled, or real with unscaledTime) and calls its callback when it runs out. A handler
// that is destroyed leaves the table with it; a callback whose owner has died is not called (the
// timer runs on without it). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/signal/Lifetime.h"

namespace game {

class TimerHandler : public engine::Trackable {
public:
    TimerHandler() = default;
    TimerHandler(float delayTime, engine::OwnedFn<void()> callBack, bool unscaledTime);
    // Logs an error when loopTimes is 0 and keeps it.
    TimerHandler(float delayTime, engine::OwnedFn<void()> callBack, bool isLoop, float loopInterval,
                 int loopTimes, bool unscaledTime);

    float delayTime = 0;               // seconds from the start to the first call
    engine::OwnedFn<void()> callBack;  // with its owner; may be empty
    bool isLoop = false;
    float loopInterval = 0;  // seconds between repeated calls
    int loopTimes = 0;  // calls in all of a repeating timer; -1 (or any value below 1) repeats without end
    bool unscaledTime = false;
};

class TimerManager {
public:
    TimerManager() = delete;

    struct TimerHandlerInfo {
        TimerHandler* timerHandler = nullptr;
        engine::LifeRef life;
        float setTime = 0;  // clock reading at the last start, informative
        float remainingTime = 0;
        int remainingLoopTimes = 0;
        bool isPaused = false, isFinished = false, isDie = false;
        unsigned starts = 0;  // counts the resets, so a restart from the callback is seen
    };

    // Empties the table and joins GM::OnUpdate; once per scene start.
    static void Init();
    static void StartTimer(TimerHandler& timerHandler);
    static void StopTimer(TimerHandler& timerHandler);
    static void ResumeTimer(TimerHandler& timerHandler);
    static void ClearTimer(TimerHandler* timerHandler);
    static bool TimerExists(const TimerHandler& timerHandler);
    static float GetRemainingTime(const TimerHandler& timerHandler);
    static bool TimerIsPaused(const TimerHandler& timerHandler);
    static bool TimerIsFinished(const TimerHandler& timerHandler);
    static int GetRemainingLoopTimes(const TimerHandler& timerHandler);

    // The per-frame step.
    static void OnUpdate();
    static std::size_t Count() { return timerDict.size(); }
    // Empties the table (tests).
    static void Reset();

private:
    static TimerHandlerInfo* Find(const TimerHandler& h);
    static void ResetRecord(TimerHandlerInfo& info);
    static void Advance(TimerHandlerInfo& info);
    // In order of first start; removals happen after each per-frame walk.
    static std::vector<std::unique_ptr<TimerHandlerInfo>> timerDict;
    static std::vector<TimerHandler*> dieTimerList;
};

}  // namespace game
