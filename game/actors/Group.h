#pragma once
// Group: an actor's faction. An attack hits every actor whose group differs from its own.

#include <cstdint>

namespace game {

enum class Group : std::int32_t { Friendly = 0, Enemy = 1, Neutral = 2 };

}  // namespace game
