/*
 * Looks up the player through the game manager anew on each call, passing any missing link on as
 * null, so callers must test the result.
 */
#include "game/world/LevelPlayer.h"

#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/actors/PlayerUI.h"
#include "game/core/GM.h"

namespace game {

PlayerActor* LevelPlayer::Actor() {
    return GM::ins ? GM::ins->playerActor.Get() : nullptr;
}

PlayerController* LevelPlayer::Controller() {
    PlayerActor* player = Actor();
    return player ? player->playerController() : nullptr;
}

bool LevelPlayer::IsPlayerObject(const engine::SceneObject& object) {
    const engine::Component* actor = Actor();
    // Compares object identity, so a child object of the player does not match.
    return actor && &actor->gameObject() == &object;
}

PlayerUI* LevelPlayer::Speech() {
    PlayerActor* player = Actor();
    return player ? player->playerUI.Get() : nullptr;
}

void LevelPlayer::Say(const std::string& msg, bool clearLast, float dontSayTime) {
    // Without a speech line the message is dropped, not kept for later.
    if (PlayerUI* ui = Speech()) ui->ShowPlayerDialogue(msg, clearLast, dontSayTime);
}

}  // namespace game
