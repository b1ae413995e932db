/*
 * Caches the player and its values for derived behaviours; both handles stay empty without a game
 * manager or player.
 */
#include "game/actors/ToolBehaviorBase.h"

#include "game/actors/PlayerActor.h"
#include "game/core/GM.h"

namespace game {

void ToolBehaviorBase::Init(ToolObject&) {
    playerController = GM::ins ? GM::ins->playerActor.Get() : nullptr;
    playerValue = playerController ? playerController->playerActorValue() : nullptr;
}

}  // namespace game
