#pragma once
// EnemyManagerBase: what the player's rebirth needs of the enemies' manager (GM::enemyManager): the
// mass revival. The enemies' EnemyManager derives from it.

#include "engine/scene/Scene.h"

namespace game {

class EnemyManagerBase : public engine::Component {
public:
    // Revives every enemy that is not a boss; dead bosses stay dead.
    virtual void RebirthAllEnemy() = 0;
};

}  // namespace game
