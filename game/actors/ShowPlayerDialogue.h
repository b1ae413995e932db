#pragma once
// ShowPlayerDialogue: fixed lines that scene events make the player say, verbatim, in order, behind
// whatever is queued.

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace game {

class ShowPlayerDialogue : public engine::Component {
public:
    std::vector<std::string> msg;  // (editor)

    // Queues every line of msg on the player's speech line (GM::playerActor); nothing without a player.
    void Show();
};

}  // namespace game
