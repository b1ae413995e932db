/*
 * Reports the player's entering and leaving to the player controller; isInside lets OnDisable
 * report a leave as well, when the object is disabled around the player.
 */
#include "game/world/InteractiveObject.h"

#include "game/actors/PlayerController.h"
#include "game/world/LevelPlayer.h"

namespace game {

void InteractiveObject::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name() != kPlayerName) return;
    // Set even without a controller, since it records the contact, not the report.
    isInside = true;
    if (PlayerController* player = LevelPlayer::Controller()) player->EnterInteractiveObj(*this);
}

void InteractiveObject::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().name() != kPlayerName) return;
    isInside = false;
    if (PlayerController* player = LevelPlayer::Controller()) player->OnExitInteractiveObj(*this);
}

void InteractiveObject::OnDisable() {
    if (!isInside) return;
    if (PlayerController* player = LevelPlayer::Controller()) player->OnExitInteractiveObj(*this);
}

}  // namespace game
