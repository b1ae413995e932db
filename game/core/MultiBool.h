#pragma once
// A flag held by any number of owners: true while at least one holds it. OnValueChange carries the
// value after every effective add or remove (not only when it flips) and after Clear.

#include <vector>

#include "engine/signal/Event.h"
#include "engine/signal/OwnerToken.h"

namespace game {

using VoidNullFunction = engine::Event<>;
using BoolNullFunction = engine::Event<bool>;

class MultiBool {
public:
    std::vector<engine::OwnerToken> objcts;  // current holders, each once, in the order added
    BoolNullFunction OnValueChange;
    bool EnableLog = false;

    bool Value() const { return !objcts.empty(); }

    void Add(const engine::OwnerToken& owner);
    void Remove(const engine::OwnerToken& owner);
    void Add(const engine::Trackable& owner) { Add(owner.Token()); }
    void Remove(const engine::Trackable& owner) { Remove(owner.Token()); }
    void Clear();
};

}  // namespace game
