#pragma once
// A map from owner to value that enumerates like the game's dictionaries (OrderedMap): the time-scale
// requests and the temporary stat changes are keyed by their owners this way.

#include "engine/signal/OwnerToken.h"
#include "game/core/OrderedMap.h"

namespace game {

template <class V>
using OwnerMap = OrderedMap<engine::OwnerToken, V>;

}  // namespace game
