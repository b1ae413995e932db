#pragma once
// EnemyRegistry: the enemies that the enemy manager found and initialised at start-up, as the world asks
// for them. The enemy manager (GM::enemyManager) implements it.

#include "engine/scene/Component.h"

namespace game {

class EnemyRegistry {
public:
    virtual ~EnemyRegistry() = default;
    // Whether `actor` is the actor of a registered enemy.
    virtual bool IsRegistered(const engine::Component& actor) const = 0;
};

}  // namespace game
