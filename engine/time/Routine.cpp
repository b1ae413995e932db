#include "engine/time/Routine.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

enum class WaitKind { NextFrame, ScaledUntil, RealUntil, Until, While, EndOfFrame };

struct Entry {
    std::uint64_t id = 0;
    const Component* host = nullptr;
    detail::RoutineCoro root;
    std::vector<detail::RoutineCoro> stack;  // root ... running leaf
    WaitKind wait = WaitKind::NextFrame;
    Time::Ticks until = 0;
    const std::function<bool()>* condition = nullptr;
    std::uint64_t frame = 0;
    bool inEndPass = false;
    // Set when it finishes, is stopped, or its host is destroyed or deactivated (the scene reports
    // that), so that a waiting routine costs one flag and its wait's test a frame.
    bool ended = false;
};

struct Scheduler {
    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t nextId = 1;
    Entry* current = nullptr;
    int depth = 0;
    bool inEndPass = false;
    bool anyEnded = false;

    Entry* Find(std::uint64_t id) {
        for (auto& e : entries)
            if (e->id == id) return e.get();
        return nullptr;
    }
    void End(Entry& e) {
        e.ended = true;
        anyEnded = true;
    }
};

// Never destroyed: scenes and templates torn down at exit still report their hosts' end to it.
Scheduler& S() {
    static auto* s = new Scheduler;
    return *s;
}

Entry& Current(const char* what) {
    Entry* e = S().current;
    if (!e) {
        Log::Error(std::string("routine wait outside a running routine: ") + what);
        std::terminate();
    }
    return *e;
}

void SetWait(WaitKind kind, const char* what, Time::Ticks until = 0,
             const std::function<bool()>* condition = nullptr) {
    Entry& e = Current(what);
    e.wait = kind;
    e.until = until;
    e.condition = condition;
    e.frame = Time::frameCount();
    e.inEndPass = S().inEndPass;
}

void LogError(const detail::RoutineCoro& h) {
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
        Log::Error(std::string("routine ended by an exception: ") + ex.what());
    } catch (...) {
        Log::Error("routine ended by an exception");
    }
}

// Resumes the running leaf, then walks up through children that have ended, resuming each parent
// here rather than from the child's final suspend.
void Run(Entry& e) {
    auto& s = S();
    Entry* previous = s.current;
    s.current = &e;
    ++s.depth;
    e.wait = WaitKind::NextFrame;
    e.frame = Time::frameCount();
    e.inEndPass = s.inEndPass;
    e.stack.back().resume();
    while (!e.ended) {
        detail::RoutineCoro top = e.stack.back();
        if (!top.done()) break;
        if (e.stack.size() == 1) {
            if (top.promise().error) LogError(top);
            s.End(e);
            break;
        }
        e.stack.pop_back();
        e.stack.back().resume();
    }
    --s.depth;
    s.current = previous;
}

struct Clocks {
    std::uint64_t frame;
    Time::Ticks scaled;
    Time::Ticks real;
};

bool Ready(const Entry& e, const Clocks& now) {
    if (now.frame <= e.frame) return false;
    switch (e.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledUntil:
            return now.scaled >= e.until;
        case WaitKind::RealUntil:
            return now.real >= e.until;
        case WaitKind::Until:
            return (*e.condition)();
        case WaitKind::While:
            return !(*e.condition)();
        case WaitKind::EndOfFrame:
            return false;
    }
    return false;
}

// Also what the scene calls when a host ends: its routines end with it, at once.
void EndRoutinesOf(const Component& host) {
    auto& s = S();
    for (auto& e : s.entries)
        if (e->host == &host && !e->ended) s.End(*e);
}

}  // namespace

bool Routine::await_suspend(std::coroutine_handle<>) {
    Entry& e = Current("child routine");
    e.stack.push_back(h_);
    h_.resume();
    if (!h_.done()) return true;  // the child waits; the scheduler resumes us when it ends
    e.stack.pop_back();
    return e.ended;  // stopped meanwhile: do not run on
}

bool RoutineHandle::IsRunning() const {
    if (Entry* e = S().Find(id_)) return !e->ended;
    return false;
}

void NextFrame::await_suspend(std::coroutine_handle<>) const {
    SetWait(WaitKind::NextFrame, "NextFrame");
}
void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
    SetWait(WaitKind::ScaledUntil, "WaitForSeconds", Time::ticks() + Time::DurationTicks(seconds));
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
    SetWait(WaitKind::RealUntil, "WaitForSecondsRealtime",
            Time::unscaledTicks() + Time::DurationTicks(seconds));
}
void WaitUntil::await_suspend(std::coroutine_handle<>) const {
    SetWait(WaitKind::Until, "WaitUntil", 0, &condition);
}
void WaitWhile::await_suspend(std::coroutine_handle<>) const {
    SetWait(WaitKind::While, "WaitWhile", 0, &condition);
}
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<>) const {
    SetWait(WaitKind::EndOfFrame, "WaitForEndOfFrame");
}

RoutineHandle StartRoutine(Component& host, Routine routine) {
    if (!routine.Valid()) return {};
    if (!host.IsAlive() || !host.gameObject().activeInHierarchy()) {
        Log::Error("a routine cannot start on \"" + host.gameObject().name() +
                   "\": the object is inactive or destroyed");
        return {};
    }
    auto& s = S();
    Scene::MarkRoutineHost(host);
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = s.nextId++;
    e.host = &host;
    e.root = routine.Release();
    e.stack.push_back(e.root);
    s.entries.push_back(std::move(entry));
    Run(e);
    return e.ended ? RoutineHandle{} : RoutineHandle{e.id};
}

void StopRoutine(RoutineHandle handle) {
    if (Entry* e = S().Find(handle.Id())) S().End(*e);
}

void StopAllRoutines(const Component& host) {
    EndRoutinesOf(host);
}

namespace Routines {

void ResumeFrame() {
    auto& s = S();
    const Clocks now{Time::frameCount(), Time::ticks(), Time::unscaledTicks()};
    // Routines started meanwhile are appended and wait for the next frame.
    const std::size_t n = s.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *s.entries[i];
        if (!e.ended && Ready(e, now)) Run(e);
    }
}

void ResumeEndOfFrame() {
    auto& s = S();
    const std::uint64_t frame = Time::frameCount();
    s.inEndPass = true;
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        Entry& e = *s.entries[i];
        if (e.ended || e.wait != WaitKind::EndOfFrame) continue;
        if (frame > e.frame || !e.inEndPass) Run(e);
    }
    s.inEndPass = false;
}

void Sweep() {
    auto& s = S();
    if (s.depth > 0 || !s.anyEnded) return;
    s.anyEnded = false;
    // Destroying a root frame may run destructors that stop or start other routines; collect first.
    std::vector<detail::RoutineCoro> dead;
    std::erase_if(s.entries, [&](const std::unique_ptr<Entry>& e) {
        if (!e->ended) return false;
        dead.push_back(e->root);
        return true;
    });
    for (auto h : dead) h.destroy();
}

std::size_t RunningCount() {
    std::size_t n = 0;
    for (auto& e : S().entries)
        if (!e->ended) ++n;
    return n;
}

void Reset() {
    auto& s = S();
    for (auto& e : s.entries) s.End(*e);
    s.depth = 0;
    s.current = nullptr;
    Sweep();
}

}  // namespace Routines

}  // namespace engine
