#pragma once
// A floating damage number, kept as a template: each Spawn records where a number appears and what it
// shows. How a number looks and moves is the template's; headless, nothing is drawn.

#include <cstddef>
#include <deque>

#include "engine/scene/Scene.h"

namespace engine {

struct DamageNumberSpawn {
    Vector3 position;  // world
    float number = 0;
};

class DamageNumber final : public Component {
public:
    // The most spawns kept; older ones are forgotten (they have faded long ago).
    static constexpr std::size_t kKept = 64;

    DamageNumber() = default;
    // A copy starts with no spawns of its own.

    void Spawn(Vector3 position, float number);

    // Spawns so far.
    std::size_t spawnCount() const { return count_; }
    // The latest spawns, oldest first.
    const std::deque<DamageNumberSpawn>& recentSpawns() const { return recent_; }

private:
    RunTime<std::size_t> count_;
    RunTime<std::deque<DamageNumberSpawn>> recent_;
};

}  // namespace engine
