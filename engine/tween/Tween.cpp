/*
 * Runs tweens and sequences of tweens from one process-wide list that the frame's Tweens slot
 * steps. The functions in Tweens create a tween, tie it to its owner's life and list it;
 * Tweens::Update() then calls Advance(), which spends the delay, plays loops through Goto() and
 * reports through the callbacks. A sequence is itself a tween whose Goto() steps its children, so
 * a child leaves the list once it has been added to one. Callbacks may kill or create tweens, so
 * active_ is read again after they run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "engine/time/Engine.h"
#include "engine/time/Time.h"

namespace engine {

// Gives Sequence and the Tweens functions their way to a tween's stepping and bookkeeping.
struct TweenRunner {
    std::vector<TweenPtr> running;
    bool hooked = false;

    void Add(const TweenPtr& t, const Trackable& owner) {
        t->owner_ = owner.Life();
        t->bornFrame_ = Time::frameCount();
        // The slot is filled with the first tween and stays filled; Tweens::Reset() empties only
        // the list.
        if (!hooked) {
            hooked = true;
            Engine::Register(FrameSlot::Tweens,
                             [] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
        }
        running.push_back(t);
    }
    static bool Step(Tween& t, float dt) { return t.Advance(dt); }
    static bool InSequence(const Tween& t) { return t.inSequence_; }
    // Made during the frame now running: the frame's time was spent before it existed.
    static bool BornThisFrame(const Tween& t) { return t.bornFrame_ == Time::frameCount(); }
};

namespace {
TweenRunner& R() {
    static TweenRunner r;
    return r;
}
const RegisteredReset kReset{[] { Tweens::Reset(); }};
}  // namespace

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    // Once the tween has begun, a new delay counts only from the next Rewind().
    if (!begun_) delayLeft_ = Time::DurationTicks(delay_);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless, and 0 is read as one pass.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    realTime_ = realTime;
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

// The delay counts once, not per loop: delay 0.5, duration 1 and 3 loops give 3.5 s. An endless
// tween counts as a single pass.
float Tween::FullLength() const {
    return delay_ + duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_);
}

bool Tween::HasOwner(const Trackable& owner) const {
    auto a = owner_.lock();
    // A dead owner locks to null and so matches nobody.
    return a && a == owner.Life().lock();
}

bool Tween::OwnerGone() const {
    return !engine::IsAlive(owner_);
}

// A callback that throws ends its tween, and the exception goes no further than the log, so the
// other tweens of the frame still run.
void Tween::RunCallback(const std::function<void()>& fn) {
    if (!fn) return;
    // An earlier callback of this step may have destroyed the owner.
    if (OwnerGone()) {
        active_ = false;
        return;
    }
    try {
        fn();
    } catch (const std::exception& ex) {
        Log::Error(std::string("tween callback failed: ") + ex.what());
        active_ = false;
    } catch (...) {
        Log::Error("tween callback failed");
        active_ = false;
    }
}

void Tween::Done() {
    // Both flags are set before the callback, so a Kill() from inside it returns at once and
    // cannot complete the tween twice.
    active_ = false;
    complete_ = true;
    RunCallback(onComplete_);
}

// begun_ stays set, so Begin() does not run again for the next pass.
void Tween::Rewind() {
    delayLeft_ = Time::DurationTicks(delay_);
    position_ = 0;
    completedLoops_ = 0;
    active_ = true;
    complete_ = false;
}

void Tween::Finish() {
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    // The last pass of a Yoyo runs forward only for an odd count: 3 loops go there, back, there,
    // while 2 loops finish on the way back.
    const bool forward = loopType_ != LoopType::Yoyo || loops_ < 0 || loops_ % 2 == 1;
    Goto(1, forward);
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete && !OwnerGone()) {
        Finish();
        RunCallback(onUpdate_);
        // The update callback may have failed or killed this tween, and then no completion is
        // reported.
        if (!active_) return;
        Done();
        return;
    }
    active_ = false;
}

// Returns whether the tween is still running; false lets Tweens::Update() drop it from the list.
bool Tween::Advance(float seconds) {
    if (!active_) return false;
    if (OwnerGone()) {
        active_ = false;
        return false;
    }
    if (paused_) return true;
    Time::Ticks dt = Time::DurationTicks(seconds);
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return true;
        // The part of the step beyond the delay goes into the first pass: with 0.1 s of delay
        // left, a step of 0.25 s plays 0.15 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    position_ += dt;
    const Time::Ticks duration = Time::DurationTicks(duration_);
    // One long step may cross several loops. With a duration of 1 s and position_ at 2.5 s, two
    // passes are finished and the third is set to 0.5. The update callback still runs once for the
    // whole step.
    for (;;) {
        const bool forward = loopType_ != LoopType::Yoyo || completedLoops_ % 2 == 0;
        if (duration > 0 && position_ < duration) {
            Goto(static_cast<float>(static_cast<double>(position_) / static_cast<double>(duration)), forward);
            break;
        }
        Goto(1, forward);
        ++completedLoops_;
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            RunCallback(onUpdate_);
            if (active_) Done();
            return false;
        }
        if (loopType_ == LoopType::Incremental) Increment();
        NextLoop();
        // A tween without length plays one loop per step; otherwise an endless one would never
        // leave this loop.
        if (duration <= 0) {
            position_ = 0;
            break;
        }
        position_ -= duration;
        if (!active_) return false;
    }
    RunCallback(onUpdate_);
    return active_;
}

// ---- sequences ----

void Sequence::Add(float at, const TweenPtr& tween) {
    if (!tween) return;
    // Makes the running list let go of the tween at its next update; the item's pointer keeps it
    // alive.
    tween->inSequence_ = true;
    items_.push_back({at, tween, {}, false});
    // The length is read here, so the child's delay and loops must be set before it is added: a
    // later change does not move end_.
    end_ = std::max(end_, at + tween->FullLength());
    duration_ = Length();
}

float Sequence::Length() const {
    return end_;
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    // Join() starts at this point. Appending 1 s, then 2 s, then joining 0.5 s starts the joined
    // tween at 1 s and leaves the end at 3 s.
    lastStart_ = end_;
    Add(end_, tween);
    return *this;
}
Sequence& Sequence::Join(const TweenPtr& tween) {
    Add(lastStart_, tween);
    return *this;
}
Sequence& Sequence::Insert(float atPosition, const TweenPtr& tween) {
    Add(std::max(0.0f, atPosition), tween);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    end_ += std::max(0.0f, seconds);
    duration_ = Length();
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // A callback takes no time, so what is appended next starts at the same point.
    items_.push_back({end_, nullptr, std::move(fn), false});
    return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> fn) {
    items_.push_back({std::max(0.0f, atPosition), nullptr, std::move(fn), false});
    end_ = std::max(end_, atPosition);
    duration_ = Length();
    return *this;
}

void Sequence::Goto(float progress, bool) {
    const float now = progress >= 1 ? end_ : progress * end_;
    // Items run in the order they were added, not by their start times, which shows when one step
    // covers several of them.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.tween) {
            Tween& t = *item.tween;
            if (!t.active_ || now < item.at) continue;
            if (now >= item.at + t.FullLength()) {
                // Runs it out completely, so float steps never leave a child short of its end.
                while (t.active_ && TweenRunner::Step(t, t.FullLength() + 1)) {
                }
                continue;
            }
            // A child gets only the time since its own start or the last step: with at = 1, last_
            // = 0.9 and now = 1.2 it moves by 0.2 s. The sequence's clock applies here, whatever
            // clock the child was given.
            TweenRunner::Step(t, now - std::max(item.at, last_));
        } else if (!item.called && now >= item.at) {
            // Set before the call, so a callback that completes its own sequence is not called
            // again by the Goto() this causes.
            item.called = true;
            RunCallback(item.call);
        }
        if (!IsActive()) return;
    }
    last_ = now;
}

void Sequence::NextLoop() {
    last_ = 0;
    for (Item& item : items_) {
        item.called = false;
        if (item.tween) item.tween->Rewind();
    }
}

// Lets a sequence nested in another one restart with all its children, besides its own delay and
// loop count.
void Sequence::Rewind() {
    Tween::Rewind();
    last_ = 0;
    for (Item& item : items_) {
        item.called = false;
        if (item.tween) item.tween->Rewind();  // start values stay as first read
    }
}

void Sequence::Finish() {
    Goto(1, true);
}

// ---- the running list ----

namespace Tweens {
namespace {
template <class T>
TweenPtr Make(const Trackable& owner, std::function<T()> g, std::function<void(T)> s, T end, float d) {
    auto t = std::make_shared<ValueTween<T>>(std::move(g), std::move(s), end, d);
    R().Add(t, owner);
    return t;
}
}  // namespace

TweenPtr To(const Trackable& o, std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return Make<float>(o, std::move(g), std::move(s), end, d);
}
TweenPtr To(const Trackable& o, std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end,
            float d) {
    return Make<Vector2>(o, std::move(g), std::move(s), end, d);
}
TweenPtr To(const Trackable& o, std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end,
            float d) {
    return Make<Vector3>(o, std::move(g), std::move(s), end, d);
}
TweenPtr To(const Trackable& o, std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
    return Make<Color>(o, std::move(g), std::move(s), end, d);
}
TweenPtr To(const Trackable& o, std::function<Quaternion()> g, std::function<void(Quaternion)> s,
            Quaternion end, float d) {
    return Make<Quaternion>(o, std::move(g), std::move(s), end, d);
}

SequencePtr NewSequence(const Trackable& owner) {
    auto s = std::make_shared<Sequence>();
    R().Add(s, owner);
    return s;
}

TweenPtr DelayedCall(const Trackable& owner, float delay, std::function<void()> fn, bool realTime) {
    // The tween has no length and changes nothing: its delay is the timer and its completion the
    // call. The call is dropped if the owner dies first.
    auto t = std::make_shared<ValueTween<float>>([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f);
    t->SetDelay(delay).SetUpdate(realTime).OnComplete(std::move(fn));
    R().Add(t, owner);
    return t;
}

int Kill(const Trackable& owner, bool complete) {
    int n = 0;
    // Works on a copy because completion callbacks may add tweens to the list; those new ones are
    // not killed. The entries stay listed, inactive, until an update removes them.
    const auto snapshot = R().running;
    for (const auto& t : snapshot) {
        if (t->IsActive() && t->HasOwner(owner)) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

void KillAll(bool complete) {
    const auto snapshot = R().running;
    for (const auto& t : snapshot) t->Kill(complete);
}

std::size_t ActiveCount() {
    return static_cast<std::size_t>(std::count_if(R().running.begin(), R().running.end(),
                                                  [](const TweenPtr& t) { return t->IsActive(); }));
}

void Update(float scaledDelta, float realDelta) {
    auto& r = R();
    const std::size_t count = r.running.size();
    bool ended = false;
    // count keeps tweens added during the pass out of it, and the second test covers a callback
    // that clears the list.
    for (std::size_t i = 0; i < count && i < r.running.size(); ++i) {
        TweenPtr t = r.running[i];  // a callback may add tweens and reallocate the list
        if (TweenRunner::InSequence(*t)) {
            ended = true;  // its sequence drives it from now on
            continue;
        }
        if (TweenRunner::BornThisFrame(*t)) continue;
        if (!TweenRunner::Step(*t, t->realTime() ? realDelta : scaledDelta)) ended = true;
    }
    // Erased only after the pass, so that the indices above stay valid.
    if (ended)
        std::erase_if(r.running,
                      [](const TweenPtr& t) { return !t->IsActive() || TweenRunner::InSequence(*t); });
}

// Drops the tweens without completing them, so no callback runs.
void Reset() {
    R().running.clear();
}

}  // namespace Tweens

}  // namespace engine
