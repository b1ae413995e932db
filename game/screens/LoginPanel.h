#pragma once
// LoginPanel: the scene component that marks the login screen. Before its first frame it pauses the
// game and asks the anti-addiction manager (GM::antiManager) to start play, with an empty handler on
// its success event; the variant in use raises that event at once. Nothing of its own resumes the
// game: which state stands after the start depends on whether it starts before or after the game
// manager, which sets Gaming at its own start. Without a game manager or its anti-addiction manager
// it logs an error and does nothing more.

#include "engine/scene/Scene.h"

namespace game {

class GM;

class LoginPanel : public engine::Component {
public:
    // (editor) Its place in the scene's order of creation and start: a login screen that should start
    // before the game manager does, so that the manager's Gaming stands, is placed above it.
    int executionPriority = 0;

    int ExecutionPriority() const override { return executionPriority; }

protected:
    void Start() override;
};

// The login screen, placed in `scene` to start before the game manager `gm`.
LoginPanel& BuildLoginPanel(engine::Scene& scene, GM& gm);

}  // namespace game
