#include "game/core/ThreadManager.h"

#include <deque>
#include <exception>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"

namespace game {

ThreadManager* ThreadManager::instance_ = nullptr;
std::function<void(const std::string&, const std::string&)> ThreadManager::showPanel;
std::function<void(const std::string&, const std::string&)> ThreadManager::sendEvent;

namespace {
// The queued callbacks, in the order queued; any thread may add to it.
struct Queue {
    std::mutex lock;
    std::deque<engine::OwnedFn<void()>> functionList;
};
Queue& Q() {
    static auto* q = new Queue;  // never destroyed: a worker may still hand work over at exit
    return *q;
}

void Clear() {
    std::lock_guard hold(Q().lock);
    Q().functionList.clear();
}

// Our traces carry the exception's type and text; these are the frames of the dispatcher itself.
constexpr const char* kWalkFrame = "at ThreadManager.Update() [list walk]\n";
constexpr const char* kStepFrame = "at ThreadManager.Update() [per-frame step]\n";

const engine::RegisteredReset kReset{[] {
    Clear();
    ThreadManager::showPanel = nullptr;
    ThreadManager::sendEvent = nullptr;
}};

void EraseAll(std::string& text, const std::string& piece) {
    std::size_t pos;
    while ((pos = text.find(piece)) != std::string::npos) text.erase(pos, piece.size());
}
}  // namespace

void ThreadManager::Do(engine::LifeRef owner, std::function<void()> func) {
    engine::OwnedFn<void()> entry(std::move(owner), std::move(func));
    std::lock_guard hold(Q().lock);
    Q().functionList.push_back(std::move(entry));
}

std::size_t ThreadManager::QueuedCount() {
    std::lock_guard hold(Q().lock);
    return Q().functionList.size();
}

std::string ThreadManager::DisplayText(std::string trace) {
    EraseAll(trace, kWalkFrame);
    EraseAll(trace, kStepFrame);
    for (const char* piece : {"x", "0", "()", "[", "]", ":", "in", "at", "<", ">"}) EraseAll(trace, piece);
    return trace;
}

void ThreadManager::Update() {
    std::string trace;
    try {
        for (;;) {
            engine::OwnedFn<void()> f;
            {
                // Taken one at a time and run outside the lock: a callback may queue more.
                std::lock_guard hold(Q().lock);
                if (Q().functionList.empty()) return;
                f = std::move(Q().functionList.front());
                Q().functionList.pop_front();
            }
            f();  // nothing when empty or when its owner has died
        }
    } catch (const std::exception& ex) {
        trace = std::string("exception: ") + ex.what() + "\n";
    } catch (...) {
        trace = "unknown exception\n";
    }
    Clear();
    trace += kWalkFrame;
    trace += kStepFrame;
    engine::Log::Error(trace);
    const std::string display = DisplayText(trace);
    if (showPanel) showPanel("TextTipPanel", display);
    if (sendEvent) sendEvent("error2", display);
}

}  // namespace game
