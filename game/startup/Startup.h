#pragma once
// The game manager's start-up as named steps in their fixed order, and a boot that runs a chosen set
// of them. The program runs every step; a test or a benchmark that starts a partial world (no bag, no
// services, ...) names the steps it wants and gets them in the same order as the game.

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "game/core/GM.h"

namespace game {

// In the order they run. Steps 1 ("gm awake") and 2 (GM::ins) are the manager's own.
enum class StartupStep {
    RandomStreams,     // 3. both random streams, from the clock unless a seed is given
    PoolsAndAudio,     // 4. the pools of arrays and waits, then audio
    Input,             // 5. the input manager
    SaveStore,         // 6. the save store loads its index and every listed document
    AssetsAndPanels,   // 7. the shared assets, then the panel manager and the services' panels
    Ads,               // 8. the ad manager
    Timers,            // 9. the timer table
    ItemsAndWallet,    // 10. the item counts and the wallet
    Login,             // 11. the login service
    ObjectPools,       // 12. the object pools
    Settings,          // 13. the saved settings, if any
    OwnerFlags,        // 14. the two owner-held flags
    Tasks,             // 15. the tasks
    SavePoints,        // 16. the save points
    PlayerValues,      // 17. the player's values
    Bag,               // 18. the item table and the bag
    Player,            // 19. the player's record, place, health and saved equipment
    AntiAddiction,     // 20. the anti-addiction hook
    BrightnessBridge,  // 21. the bridge to the brightness plugin
    FirstRunSettings,  // 22. default settings when none were saved
    ApplySettings,     // 23. the settings are saved and put into effect
    Statistics,        // 24. the statistics hook
    NoBackground,      // 25. running in the background is switched off
    WorldState,        // 26. the world state, or an empty one
    Enemies,           // 27. the enemies
};
inline constexpr std::size_t kStartupStepCount = static_cast<std::size_t>(StartupStep::Enemies) + 1;

// A set of start-up steps; they always run in the order above, whatever order they are named in.
class StartupSteps {
public:
    StartupSteps(std::initializer_list<StartupStep> steps) {
        for (StartupStep s : steps) bits_.set(Index(s));
    }
    static StartupSteps All() {
        StartupSteps all{};
        all.bits_.set();
        return all;
    }
    bool Has(StartupStep s) const { return bits_.test(Index(s)); }
    StartupSteps Without(std::initializer_list<StartupStep> steps) const {
        StartupSteps out = *this;
        for (StartupStep s : steps) out.bits_.reset(Index(s));
        return out;
    }
    StartupSteps With(std::initializer_list<StartupStep> steps) const {
        StartupSteps out = *this;
        for (StartupStep s : steps) out.bits_.set(Index(s));
        return out;
    }

private:
    static std::size_t Index(StartupStep s) { return static_cast<std::size_t>(s); }
    std::bitset<kStartupStepCount> bits_;
};

// Runs `steps` of the start-up on `gm`, in their order. `seed` seeds both random streams (nullopt:
// the clock, as the game does).
void RunStartup(GM& gm, const StartupSteps& steps, std::optional<int> seed = std::nullopt);

// A boot that runs the chosen steps and then starts play (GameState::Gaming), with nothing of the
// program's own start of play (its panels, its remarks).
class StartupBoot : public GameBoot {
public:
    explicit StartupBoot(StartupSteps steps, std::optional<int> seed = std::nullopt)
        : steps_(steps), seed_(seed) {}
    void Awake(GM& gm) override { RunStartup(gm, steps_, seed_); }
    void StartGame(GM& gm) override { gm.ChangeGameState(GameState::Gaming); }

private:
    StartupSteps steps_;
    std::optional<int> seed_;
};

}  // namespace game
