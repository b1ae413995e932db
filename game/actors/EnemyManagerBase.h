#pragma once
// EnemyManagerBase: the enemies' manager (GM::enemyManager) as the player and the level objects use it:
// the mass revival at the player's rebirth, and whether an actor is one of the enemies it found and
// initialised at start-up. The enemies' EnemyManager derives from it.

#include "engine/scene/Scene.h"

namespace game {

class EnemyManagerBase : public engine::Component {
public:
    // Revives every enemy that is not a boss; dead bosses stay dead.
    virtual void RebirthAllEnemy() = 0;
    // Whether `actor` is the actor of a registered enemy.
    virtual bool IsRegistered(const engine::Component& actor) const = 0;
};

}  // namespace game
