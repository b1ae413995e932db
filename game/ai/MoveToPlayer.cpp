/*
 * Switches path following on before handing over the player's transform; without a player the
 * earlier target stays.
 */
#include "game/ai/MoveToPlayer.h"

namespace game {

void MoveToPlayer::OnStart() {
    if (EnemyController* c = Controller()) {
        c->SetAIPathEnable(true);
        if (const ActorBase* player = GetPlayerActor()) c->aiPathTarget = &player->transform();
    }
    if (!neverFinish) EndAction();
}

}  // namespace game
