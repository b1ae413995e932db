#pragma once
// EnemyManager: the scene's enemies (GM::enemyManager). At start-up it registers every enemy whose
// object is active, in creation order, and initialises each against the world state; enemies found
// later, or inactive then, are never managed. Each frame it runs `enemiesPerFrame` culling steps round
// the list: a living enemy is shown within `hideDistance` of the player and hidden beyond (across the
// ground for the enemy, with the player's full height), and one that fell below -10 is lifted back.
// The mass revival brings every enemy back to where it started; dead bosses stay dead.

#include <vector>

#include "engine/scene/Scene.h"
#include "game/actors/EnemyManagerBase.h"
#include "game/core/MultiBool.h"

namespace game {

class EnemyActor;

class EnemyManager : public EnemyManagerBase {
public:
    static constexpr bool kUpdates = true;
    static constexpr float kFallenBelow = -10;  // an enemy this low is lifted to kLiftTo
    static constexpr float kLiftTo = 0.2f;

    engine::Handle<engine::Transform> player;         // set by Init
    float hideDistance = 60;                          // (editor)
    int enemiesPerFrame = 5;                          // (editor)
    float hideDistanceSqr = 0;                        // set by Init
    std::vector<engine::Handle<EnemyActor>> enemies;  // every enemy found at start-up; never shrinks
    int currentIndex = 0;                             // the next culling step's position
    VoidNullFunction OnRebirthAllEnemyEvent;          // after each mass revival

    // The start-up's last step, after the world state is loaded.
    void Init();
    void RebirthAllEnemy() override;
    bool IsRegistered(const engine::Component& actor) const override;

    // For the program's summary: registered enemies alive now, and deaths since start-up.
    int AliveCount() const;
    int KillCount() const { return kills_; }

protected:
    void Update() override;

private:
    void Cull(EnemyActor& enemy) const;

    int kills_ = 0;
};

}  // namespace game
