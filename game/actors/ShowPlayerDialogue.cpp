/*
 * Looks up the player's UI through the game manager and hands it the lines of msg one by one; if
 * manager, player or UI is absent, nothing is queued.
 */
#include "game/actors/ShowPlayerDialogue.h"

#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerUI.h"
#include "game/core/GM.h"

namespace game {

void ShowPlayerDialogue::Show() {
    PlayerActor* player = GM::ins ? GM::ins->playerActor.Get() : nullptr;
    PlayerUI* ui = player ? player->playerUI.Get() : nullptr;
    if (!ui) return;
    // The false keeps lines already queued, and -1 means no line is dropped for following another
    // too soon.
    for (const std::string& line : msg) ui->ShowPlayerDialogue(line, false, -1);
}

}  // namespace game
