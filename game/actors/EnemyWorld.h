#pragma once
// What the enemies, their tree tasks and their loot reach of the world: the player (GM::playerActor)
// and the day/night state of their scene.

#include "engine/scene/Scene.h"
#include "game/core/DayNightState.h"

namespace game {

class ActorBase;
class GM;

// The player's actor (GM::playerActor of GM::ins); none without a game manager or a player.
ActorBase* FindPlayer();
// The player's actor of `gm`, for scene builders, which run before the manager is GM::ins.
ActorBase* PlayerOf(const GM& gm);
// The day/night state of `scene`; none when it has none.
DayNightState* FindDayNight(const engine::Scene& scene);
// Whether `scene` is in its day state; a scene without a day/night state counts as day.
bool IsDayIn(const engine::Scene& scene);

}  // namespace game
