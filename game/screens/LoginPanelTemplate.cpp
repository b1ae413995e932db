#include "game/core/GM.h"
#include "game/screens/LoginPanel.h"

namespace game {

LoginPanel& BuildLoginPanel(engine::Scene& scene, GM& gm) {
    auto& login = scene.CreateObject("LoginPanel").AddComponent<LoginPanel>();
    // Its pause comes before the manager's start of play, which then stands.
    login.executionPriority = gm.ExecutionPriority() + 1;
    return login;
}

}  // namespace game
