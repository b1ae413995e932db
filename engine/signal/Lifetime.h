#pragma once
// Lifetime tracking shared by scene objects, components and anything else that handles and events
// must see die. A Trackable's life ends when it is destroyed (or marked dead earlier by its owner);
// weak references read that at once.
//
// The one idiom for callbacks kept for later (events, tweens and delayed calls, loads by address,
// sounds, timers, the main-thread dispatcher): the facility takes the callback's owner with it and
// keeps both as an OwnedFn, which never runs once the owner has died.

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/signal/OwnerToken.h"

namespace engine {

struct LifeState {
    bool alive = true;
};

using LifeRef = std::weak_ptr<const LifeState>;

inline bool IsAlive(const LifeRef& ref) {
    auto p = ref.lock();
    return p && p->alive;
}

class Trackable {
public:
    Trackable() : life_(std::make_shared<LifeState>()), token_(OwnerToken::New()) {}
    // A copy is a new thing with a life and an identity of its own.
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    LifeRef Life() const { return life_; }
    const OwnerToken& Token() const { return token_; }

protected:
    void MarkDead() { life_->alive = false; }
    void SetTokenName(std::string_view name) { token_.SetName(name); }

private:
    std::shared_ptr<LifeState> life_;
    OwnerToken token_;
};

// The life of `obj`: its own when it is a Trackable or, seen through a polymorphic interface, that of
// the Trackable it turns out to be; empty (never alive) otherwise.
template <class T>
LifeRef LifeOf(const T& obj) {
    if constexpr (std::is_base_of_v<Trackable, T>) {
        return obj.Life();
    } else if constexpr (std::is_polymorphic_v<T>) {
        const auto* t = dynamic_cast<const Trackable*>(&obj);
        return t ? t->Life() : LifeRef{};
    } else {
        return {};
    }
}

template <class Signature>
class OwnedFn;

// A callback bound to the owner whose death drops it. Made on any thread from a LifeRef taken earlier;
// called (and its owner's life read) on the main thread.
template <class... Args>
class OwnedFn<void(Args...)> {
public:
    OwnedFn() = default;
    OwnedFn(const Trackable& owner, std::function<void(Args...)> fn)
        : life_(owner.Life()), fn_(std::move(fn)) {}
    OwnedFn(LifeRef owner, std::function<void(Args...)> fn) : life_(std::move(owner)), fn_(std::move(fn)) {}

    // Made without a function.
    bool Empty() const { return !fn_; }
    // Holds a function and its owner lives.
    bool Live() const { return fn_ && IsAlive(life_); }
    const LifeRef& Owner() const { return life_; }

    // Runs the function while its owner lives; false when nothing ran.
    bool operator()(Args... args) const {
        if (!Live()) return false;
        fn_(args...);
        return true;
    }

private:
    LifeRef life_;
    std::function<void(Args...)> fn_;
};

}  // namespace engine
