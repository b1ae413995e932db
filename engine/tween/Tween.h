#pragma once
// Tweens: values driven from their current value to an end value over a duration, through a getter
// and a setter, with easing, delay, loops and callbacks; sequences of tweens and callbacks; delayed
// calls. Durations and delays are seconds of scaled time, or of real time after SetUpdate(true).
//
// The running tweens are stepped once per frame in FrameSlot::Tweens. A new tween starts on the
// next step, and one made during a frame is first stepped on the frame after it, so it counts only
// the time of later frames. Its start value is read when its delay has passed (a "from" tween sets
// its start value at once). A zero-length tween completes on its next step. Every tween has an
// owner: it is killed without completing once its owner has died (its callbacks never run on a
// dead owner), and Kill(owner) finds it. The reset registry drops every tween. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/signal/Lifetime.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` plays in all; -1 plays without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time (runs on while the time scale is 0); false (the default): scaled time.
    Tween& SetUpdate(bool realTime);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    // Turns the tween around: the value jumps to the end value now and is driven back to where it is.
    virtual Tween& From() { return *this; }

    // Ends the tween; with `complete` it first jumps to its end state and runs its completion.
    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return active_; }
    bool IsComplete() const { return complete_; }
    bool IsPlaying() const { return active_ && !paused_; }
    bool realTime() const { return realTime_; }
    Ease ease() const { return ease_; }
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    // Length of every play after the delay; one play for endless loops.
    float FullLength() const;
    int CompletedLoops() const { return completedLoops_; }
    bool HasOwner(const Trackable& owner) const;

protected:
    explicit Tween(float duration);
    // Called once, when the delay has passed for the first time.
    virtual void Begin() {}
    // Shows the state at `progress` (0..1) of the current play.
    virtual void Goto(float progress, bool forward) = 0;
    // A new play of an incremental loop starts.
    virtual void Increment() {}
    // A new play of any loop starts.
    virtual void NextLoop() {}
    // Back to the state before the first play (sequences replay their children).
    virtual void Rewind();
    // Jumps to the end of the last play (kill with completing).
    virtual void Finish();
    Ease ease_ = Ease::OutQuad;

private:
    friend class Sequence;
    friend struct TweenRunner;
    // Advances by `dt` seconds of its clock; false once it has ended.
    bool Advance(float dt);
    bool OwnerGone() const;
    void Done();
    void RunCallback(const std::function<void()>& fn);

    float duration_;
    float delay_ = 0;
    // The clock's whole ticks (Time.h), so that whole frames add up to the duration exactly.
    Time::Ticks delayLeft_ = 0;
    Time::Ticks position_ = 0;
    int loops_ = 1;
    int completedLoops_ = 0;
    LoopType loopType_ = LoopType::Restart;
    bool realTime_ = false;
    bool paused_ = false;
    bool active_ = true;
    bool complete_ = false;
    bool begun_ = false;
    bool inSequence_ = false;
    std::uint64_t bornFrame_ = 0;  // the frame count when it was made
    LifeRef owner_;
    std::function<void()> onUpdate_, onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

namespace detail {
template <class T>
T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline Color TweenLerp<Color>(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
template <>
inline Quaternion TweenLerp<Quaternion>(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::Slerp(a, b, t);
}
template <class T>
T TweenAdd(const T& a, const T& b, const T& c) {
    return a + (c - b);
}
inline Color TweenAdd(const Color& a, const Color& b, const Color& c) {
    return {a.r + c.r - b.r, a.g + c.g - b.g, a.b + c.b - b.b, a.a + c.a - b.a};
}
inline Quaternion TweenAdd(const Quaternion& a, const Quaternion& b, const Quaternion& c) {
    return (c * b.Inverse()) * a;
}
}  // namespace detail

template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    Tween& From() override {
        start_ = end_;
        end_ = getter_();
        captured_ = true;
        setter_(start_);
        return *this;
    }
    const T& StartValue() const { return start_; }
    const T& EndValue() const { return end_; }

protected:
    void Begin() override {
        if (!captured_) start_ = getter_();
        captured_ = true;
    }
    void Goto(float progress, bool forward) override {
        const float e = Evaluate(ease_, forward ? progress : 1 - progress);
        setter_(progress >= 1 && forward ? end_ : detail::TweenLerp(start_, end_, e));
    }
    void Increment() override {
        const T next = detail::TweenAdd(end_, start_, end_);
        start_ = end_;
        end_ = next;
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
    bool captured_ = false;
};

// Children and callbacks placed on one timeline; the sequence drives them, so they are not stepped
// on their own. Its own ease does not apply.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0) {}
    Sequence& Append(const TweenPtr& tween);
    // Starts `tween` together with the last appended one.
    Sequence& Join(const TweenPtr& tween);
    Sequence& Insert(float atPosition, const TweenPtr& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atPosition, std::function<void()> fn);

protected:
    void Goto(float progress, bool forward) override;
    void NextLoop() override;
    void Rewind() override;
    void Finish() override;

private:
    struct Item {
        float at = 0;
        TweenPtr tween;  // or a callback
        std::function<void()> call;
        bool called = false;
    };
    void Add(float at, const TweenPtr& tween);
    float Length() const;
    std::vector<Item> items_;
    float last_ = 0;  // timeline position shown so far
    float lastStart_ = 0;
    float end_ = 0;
};
using SequencePtr = std::shared_ptr<Sequence>;

// `owner` is what the tween drives or whose callbacks it runs (a component, an object, a sound).
namespace Tweens {
TweenPtr To(const Trackable& owner, std::function<float()> getter, std::function<void(float)> setter,
            float end, float duration);
TweenPtr To(const Trackable& owner, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
            Vector2 end, float duration);
TweenPtr To(const Trackable& owner, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
            Vector3 end, float duration);
TweenPtr To(const Trackable& owner, std::function<Color()> getter, std::function<void(Color)> setter,
            Color end, float duration);
TweenPtr To(const Trackable& owner, std::function<Quaternion()> getter,
            std::function<void(Quaternion)> setter, Quaternion end, float duration);
// Its children keep their own owners; its callbacks belong to its owner.
SequencePtr NewSequence(const Trackable& owner);
// Calls `fn` once `delay` seconds have passed, unless `owner` has died.
TweenPtr DelayedCall(const Trackable& owner, float delay, std::function<void()> fn, bool realTime = false);

// Kills every tween of `owner`; the number killed.
int Kill(const Trackable& owner, bool complete = false);
void KillAll(bool complete = false);
std::size_t ActiveCount();
// Steps every running tween (FrameSlot::Tweens runs this).
void Update(float scaledDelta, float realDelta);
// Drops every tween (tests).
void Reset();
}  // namespace Tweens

}  // namespace engine
