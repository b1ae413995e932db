#pragma once
// The demo level's enemies: their manager, the navigation mesh of the level, and a handful of enemies of
// each kind, each with a day and a night model, its day and night trees (assets/AI) and its drop tables,
// plus the shared templates they use (death effect, loot, bullets). Their trees' "player" variable is the
// player of the game manager at build time, so the level builds the player first.

#include <string>

#include "engine/scene/Scene.h"
#include "game/actors/EnemyActor.h"
#include "game/core/GM.h"

namespace app {

enum class EnemyKind { Melee, Gunner, Sky, Boss };

// Registers the tree tasks, then adds the enemy manager (GM::enemyManager), the templates the enemies
// need where the manager has none, the level's enemies and, last, the navigation surface, built from
// what the scene holds by then.
void BuildDemoEnemies(engine::Scene& scene, game::GM& gm);
// One enemy of `kind` named `name` standing at `at` (its feet), with its attack parts.
game::EnemyActor& BuildEnemy(engine::Scene& scene, game::GM& gm, EnemyKind kind, const std::string& name,
                             engine::Vector3 at);
// The navigation surface over the demo level, built now.
void BuildNavigation(engine::Scene& scene);

}  // namespace app
