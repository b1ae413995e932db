#pragma once
// The program's boot: every start-up step (game/startup), then its own start of play.

#include <optional>

#include "game/core/GM.h"

namespace app {

class GameStartup final : public game::GameBoot {
public:
    void Awake(game::GM& gm) override;
    void StartGame(game::GM& gm) override;

    // The seed of both random streams from the next start-up on; nullopt (the default) takes the
    // clock, as the game does. A fixed seed makes a scripted run repeat exactly.
    static void SetRandomSeed(std::optional<int> seed);
};

}  // namespace app
