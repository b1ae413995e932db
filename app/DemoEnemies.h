#pragma once
// The demo level's enemies: their manager, the navigation mesh of the level, and a handful of enemies of
// each kind, each with a day and a night model, its day and night trees (assets/AI) and its drop tables,
// plus the shared templates they use (death effect, loot, bullets). Their trees' "player" variable is the
// player of the game manager at build time, so the level builds the player first. The kinds with their
// stats and the level's placements are data: the tables "Enemy/enemyKinds.json" and
// "Enemy/demoEnemies.json" under the asset root.

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/actors/EnemyActor.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"

namespace app {

inline constexpr const char* kEnemyKindsTable = "Enemy/enemyKinds.json";
inline constexpr const char* kDemoEnemiesTable = "Enemy/demoEnemies.json";

// A row of the kinds table.
struct EnemyKind {
    // How it attacks: a swing around itself, shots, or a slam where a marker that follows the player
    // stands.
    enum class Attack { Claw, Gun, Sky };

    std::string kind;   // "kind": the name the placements use
    std::string trees;  // "trees": the tree files' prefix, AI/<trees>_Day.json and AI/<trees>_Night.json
    float maxHealth = 0, damage = 0, moveSpeed = 0;
    bool boss = false;
    // "attack": {"type": "claw" | "gun" | "sky", "radius", "delay"}; a claw has both, a slam its radius.
    Attack attack = Attack::Claw;
    float attackRadius = 0;
    float attackDelay = 0;  // seconds from a claw's swing to its hit
    // "dayDrops", "nightDrops": [{"id", "weight"}]; an empty id drops nothing.
    std::vector<game::ItemWeight> dayDrops, nightDrops;
};

// A row of the placements table: {"kind", "name", "at": [x, y, z]}, `at` where its feet stand.
struct EnemyPlacement {
    std::string kind;
    std::string name;
    engine::Vector3 at;
};

struct EnemyTables {
    std::vector<EnemyKind> kinds;
    std::vector<EnemyPlacement> placements;
    // The kind named `kind`; throws std::out_of_range when there is none.
    const EnemyKind& Kind(const std::string& kind) const;
};

// Both tables, read through the asset registry. Throws TableError (app/DataTables.h) naming the file,
// the row and the cause: a missing or damaged file, a row without a member or with one of another kind
// or out of range, a kind listed twice, a placement of a kind that the kinds table does not have.
EnemyTables LoadEnemyTables();

// Registers the tree tasks, then adds the enemy manager (GM::enemyManager), the templates the enemies
// need where the manager has none, the level's enemies as the tables place them and, last, the
// navigation surface, built from what the scene holds by then. A table that cannot be used throws
// TableError (an engine::AssetError), which ends the program's start.
void BuildDemoEnemies(engine::Scene& scene, game::GM& gm);
// One enemy of `kind` named `name` standing at `at` (its feet), with its attack parts.
game::EnemyActor& BuildEnemy(engine::Scene& scene, game::GM& gm, const EnemyKind& kind,
                             const std::string& name, engine::Vector3 at);
// The navigation surface over the demo level, built now.
void BuildNavigation(engine::Scene& scene);

}  // namespace app
