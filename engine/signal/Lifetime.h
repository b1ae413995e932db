#pragma once
// Lifetime tracking shared by scene objects, components and anything else that handles and events
// must see die. A Trackable's life ends when it is destroyed (or marked dead earlier by its owner);
// weak references read that at once.

#include <memory>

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

}  // namespace engine
