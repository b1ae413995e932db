#include "game/world/InteractiveObject.h"

#include "game/world/LevelPlayer.h"

namespace game {

void InteractiveObject::Interact() {
    if (interactiveEvent.HasListeners()) interactiveEvent.Raise();
}

void InteractiveObject::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name() != kPlayerName) return;
    isInside = true;
    if (WorldPlayer* player = LevelPlayer::Link()) player->EnterInteractiveObj(*this);
}

void InteractiveObject::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().name() != kPlayerName) return;
    isInside = false;
    if (WorldPlayer* player = LevelPlayer::Link()) player->OnExitInteractiveObj(*this);
}

void InteractiveObject::OnDisable() {
    if (!isInside) return;
    if (WorldPlayer* player = LevelPlayer::Link()) player->OnExitInteractiveObj(*this);
}

}  // namespace game
