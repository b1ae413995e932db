/*
 * Counts down timers for handlers that live elsewhere. StartTimer makes or resets a handler's
 * record, OnUpdate advances the records once per GM update and runs callbacks that reach zero, and
 * the other calls find the record to read it or set a flag. A record holds a bare pointer to its
 * handler, usable only while the stored life is alive. Clearing a timer just marks it; records are
 * erased after the walk, so callbacks can clear timers during it.
 */
#include "game/core/TimerManager.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "engine/time/Time.h"
#include "game/core/GM.h"

namespace game {

std::vector<std::unique_ptr<TimerManager::TimerHandlerInfo>> TimerManager::timerDict;
std::vector<TimerHandler*> TimerManager::dieTimerList;

namespace {
// The handler's default text form.
constexpr const char* kName = "TimerHandler";
const engine::RegisteredReset kReset{[] { TimerManager::Reset(); }};
}  // namespace

TimerHandler::TimerHandler(float delayTime_, engine::OwnedFn<void()> callBack_, bool unscaledTime_)
    : delayTime(delayTime_), callBack(std::move(callBack_)), unscaledTime(unscaledTime_) {}

// delayTime runs before the first call and loopInterval before each later one; loopTimes counts
// all calls, and -1 repeats without end. With delay 2, interval 1 and 3 times, the calls come at
// about 2, 3 and 4 seconds.
TimerHandler::TimerHandler(float delayTime_, engine::OwnedFn<void()> callBack_, bool isLoop_,
                           float loopInterval_, int loopTimes_, bool unscaledTime_)
    : delayTime(delayTime_),
      callBack(std::move(callBack_)),
      isLoop(isLoop_),
      loopInterval(loopInterval_),
      loopTimes(loopTimes_),
      unscaledTime(unscaledTime_) {
    if (loopTimes == 0) engine::Log::Error("循环次数为0？？？考虑是不是填错了");
}

void TimerManager::Init() {
    timerDict.clear();
    // GM is the owner of this subscription. Without a GM nothing is hooked up, and started timers
    // do not advance.
    if (GM* gm = GM::ins) gm->OnUpdate.Add(*gm, [] { OnUpdate(); });
}

void TimerManager::Reset() {
    timerDict.clear();
    dieTimerList.clear();
}

TimerManager::TimerHandlerInfo* TimerManager::Find(const TimerHandler& h) {
    for (auto& info : timerDict)
        if (info->timerHandler == &h && engine::IsAlive(info->life)) return info.get();
    return nullptr;
}

// Copies delayTime and loopTimes, so changing them on the handler takes effect at the next start,
// while Advance reads loopInterval and isLoop afresh.
void TimerManager::ResetRecord(TimerHandlerInfo& info) {
    const TimerHandler& h = *info.timerHandler;
    info.setTime = static_cast<float>(h.unscaledTime ? engine::Time::unscaledTime() : engine::Time::time());
    info.remainingTime = h.delayTime;
    info.remainingLoopTimes = h.loopTimes;
    info.isDie = info.isPaused = info.isFinished = false;
    // Lets Advance notice that a callback restarted its own timer.
    ++info.starts;
}

// Restarting reuses the record, which keeps one per handler. It also revives a timer cleared
// earlier but not yet erased, since the reset takes back isDie.
void TimerManager::StartTimer(TimerHandler& timerHandler) {
    TimerHandlerInfo* info = Find(timerHandler);
    if (!info) {
        auto made = std::make_unique<TimerHandlerInfo>();
        made->timerHandler = &timerHandler;
        made->life = timerHandler.Life();
        info = made.get();
        timerDict.push_back(std::move(made));
    }
    ResetRecord(*info);
}

void TimerManager::StopTimer(TimerHandler& timerHandler) {
    if (TimerHandlerInfo* info = Find(timerHandler)) info->isPaused = true;
}

void TimerManager::ResumeTimer(TimerHandler& timerHandler) {
    TimerHandlerInfo* info = Find(timerHandler);
    if (!info) {
        engine::Log::Error(std::string(kName) + " 还没启动，无法 继续运行 计时器！");
        return;
    }
    if (!info->isPaused) {
        engine::Log::Error(std::string(kName) + " 没被暂停，无法 继续运行 计时器！");
        return;
    }
    info->isPaused = false;
}

// The record stays findable until OnUpdate erases it, so TimerExists can still be true just after
// this call.
void TimerManager::ClearTimer(TimerHandler* timerHandler) {
    if (!timerHandler) return;
    if (TimerHandlerInfo* info = Find(*timerHandler)) info->isDie = true;
}

bool TimerManager::TimerExists(const TimerHandler& timerHandler) {
    return Find(timerHandler) != nullptr;
}

// Zero comes back both for a timer that has run out and for one without a record; only the second
// is logged.
float TimerManager::GetRemainingTime(const TimerHandler& timerHandler) {
    if (const TimerHandlerInfo* info = Find(timerHandler)) return info->remainingTime;
    engine::Log::Error(std::string(kName) + " 还没启动，无法获取剩余时间！");
    return 0;
}

bool TimerManager::TimerIsPaused(const TimerHandler& timerHandler) {
    if (const TimerHandlerInfo* info = Find(timerHandler)) return info->isPaused;
    engine::Log::Error(std::string(kName) + " 还没启动，无法查看计时器的 暂停状态！");
    return false;
}

bool TimerManager::TimerIsFinished(const TimerHandler& timerHandler) {
    // Finished records are kept until cleared or until their handler dies, so this still answers
    // after the last call.
    if (const TimerHandlerInfo* info = Find(timerHandler)) return info->isFinished;
    engine::Log::Error(std::string(kName) + " 还没启动，无法查看计时器 是否 完成执行！");
    return false;
}

int TimerManager::GetRemainingLoopTimes(const TimerHandler& timerHandler) {
    if (!timerHandler.isLoop) {
        engine::Log::Error(std::string(kName) + " 不是循环计时器！");
        return 0;
    }
    if (const TimerHandlerInfo* info = Find(timerHandler)) return info->remainingLoopTimes;
    engine::Log::Error(std::string(kName) + " 还没启动，无法 查看 计时器的 剩余循环次数！！");
    return 0;
}

void TimerManager::Advance(TimerHandlerInfo& info) {
    if (info.isPaused || info.isFinished) return;
    TimerHandler& h = *info.timerHandler;
    const float dt = h.unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // Time past zero is dropped, not carried into the next interval. An interval of 0.1 with
    // frames of 0.03 goes 0.07, 0.04, 0.01, 0, so it fires every fourth frame.
    info.remainingTime = std::max(info.remainingTime - dt, 0.0f);
    if (info.remainingTime > 0) return;
    // A copy: the callback may change or restart its own handler.
    const unsigned starts = info.starts;
    const engine::OwnedFn<void()> cb = h.callBack;
    cb();
    // The callback may have destroyed the handler, and h must not be read after that.
    if (!engine::IsAlive(info.life)) return;
    // Restarted by its own callback: the fresh countdown stands.
    if (info.starts != starts) return;
    if (!h.isLoop) {
        info.isFinished = true;
        return;
    }
    // -1 is never decremented, so the loop goes on until it is paused or cleared.
    if (info.remainingLoopTimes == -1) {
        info.remainingTime = h.loopInterval;
        return;
    }
    info.remainingLoopTimes -= 1;
    if (info.remainingLoopTimes == 0)
        info.isFinished = true;
    else
        info.remainingTime = h.loopInterval;
}

void TimerManager::OnUpdate() {
    dieTimerList.clear();
    // Timers started by a callback are appended and first advanced on the next frame.
    const std::size_t count = timerDict.size();
    // The second bound covers a callback that shortens the list.
    for (std::size_t i = 0; i < count && i < timerDict.size(); ++i) {
        // Records are allocated singly, so this pointer survives the vector growing when a
        // callback starts another timer.
        TimerHandlerInfo* info = timerDict[i].get();
        if (info->isDie || !engine::IsAlive(info->life)) {
            // These pointers may belong to dead handlers; here they only show that something needs
            // erasing.
            dieTimerList.push_back(info->timerHandler);
            continue;
        }
        Advance(*info);
    }
    if (dieTimerList.empty()) return;
    // Tests each record again, so one cleared by a callback after its turn goes in the same sweep.
    std::erase_if(timerDict, [](const std::unique_ptr<TimerHandlerInfo>& info) {
        return info->isDie || !engine::IsAlive(info->life);
    });
}

}  // namespace game
