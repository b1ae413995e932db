/*
 * Pauses the game and then has the anti-addiction manager start play, logging whichever manager is
 * absent.
 */
#include "game/screens/LoginPanel.h"

#include "engine/platform/Log.h"
#include "game/core/GM.h"
#include "game/services/AntiManager.h"

namespace game {

void LoginPanel::Start() {
    GM* gm = GM::ins;
    if (!gm) {
        engine::Log::Error("LoginPanel: there is no game manager to start play with");
        return;
    }
    gm->ChangeGameState(GameState::Pause);
    if (!gm->antiManager) {
        engine::Log::Error("LoginPanel: the game manager has no anti-addiction manager to start play");
        return;
    }
    // Added before StartGame, because the event can be raised inside that call.
    gm->antiManager->successEvent.Add(*this, [] {});
    gm->antiManager->StartGame();
}

}  // namespace game
