#pragma once
// Routines: C++20 coroutines hosted on a component and resumed by the frame function.
//
//   engine::Routine Blink(Light& light) {
//       co_await engine::WaitForSecondsRealtime{0.5f};
//       ...
//   }
//   engine::StartRoutine(host, Blink(light));
//
// - Starting a routine runs it at once up to its first wait.
// - Waits name their clock: WaitForSeconds (scaled), WaitForSecondsRealtime (real), NextFrame,
//   WaitUntil / WaitWhile (checked once per frame), WaitForEndOfFrame. A wait of 0 s resumes on the
//   next frame. Wait objects are values: one object may serve many routines.
// - `co_await Child()` runs a child routine at once and continues when it ends.
// - A routine ends when its host is destroyed or its host's object is deactivated, or by
//   StopRoutine / StopAllRoutines. An exception that leaves a routine is logged and ends it.
//
// Coroutine lambdas take their data as parameters, never as captures (the captures die with the
// lambda object, before the routine ends). g++ 12: bind a capturing lambda to a local before using it
// in a co_await expression; written inside the expression it is destroyed twice.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;
class Routine;

namespace detail {
struct RoutinePromise {
    std::exception_ptr error;
    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
};
using RoutineCoro = std::coroutine_handle<RoutinePromise>;
}  // namespace detail

class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineCoro h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    detail::RoutineCoro Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one. The child is resumed inline from the
    // scheduler, never by symmetric transfer, so long chains of children that end at once cannot
    // grow the stack.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    bool await_suspend(std::coroutine_handle<> parent);
    void await_resume() const {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    detail::RoutineCoro h_;
};

inline Routine detail::RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineCoro::from_promise(*this));
}

// Identifies a started routine; empty when the start was refused or the routine ended at once.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t Id() const { return id_; }
    bool Empty() const { return id_ == 0; }
    bool IsRunning() const;
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

private:
    std::uint64_t id_ = 0;
};

// ---- waits ----

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Seconds of scaled time.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Seconds of real time; runs on while the time scale is 0.
struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after the one it was awaited in) on which `condition` holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after every late update.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// ---- starting and stopping ----

// Starts `routine` hosted on `host` and runs it up to its first wait. Refused (error logged, empty
// handle) when the host is destroyed or its object is inactive.
RoutineHandle StartRoutine(Component& host, Routine routine);
void StopRoutine(RoutineHandle handle);
void StopAllRoutines(const Component& host);

namespace Routines {
// Frame steps (the frame function calls these).
void ResumeFrame();
void ResumeEndOfFrame();
// Destroys the coroutine frames of ended routines: at the end of a frame, and before a scene frees
// destroyed objects, so that what a frame holds can still read its host. Does nothing while a routine
// runs.
void Sweep();
std::size_t RunningCount();
// Ends every routine (tests).
void Reset();
}  // namespace Routines

}  // namespace engine
