#pragma once
// The game's start-up sequence and start of play, over every subsystem.

#include "game/core/GM.h"

namespace app {

class GameStartup final : public game::GameBoot {
public:
    void Awake(game::GM& gm) override;
    void StartGame(game::GM& gm) override;
};

}  // namespace app
