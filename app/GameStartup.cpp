#include "app/GameStartup.h"

#include <memory>
#include <string>
#include <vector>

#include "app/DataTables.h"
#include "app/PickupRemarks.h"

#include "engine/ai/DialogueTreeOwner.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerUI.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/screens/InputPanel.h"
#include "game/services/AntiManager.h"
#include "game/startup/Startup.h"
#include "game/ui/UIManager.h"

namespace app {

namespace {
std::optional<int> fixedSeed;
}  // namespace

void GameStartup::SetRandomSeed(std::optional<int> seed) {
    fixedSeed = seed;
}

// The creation step of the manager: every start-up step, in its fixed order.
void GameStartup::Awake(game::GM& gm) {
    game::RunStartup(gm, game::StartupSteps::All(), fixedSeed);
}

namespace {

// The player's remarks on what the bag receives (the table's; not on the starting items), and the
// closing dialogue for "火种".
void OnPickup(const std::vector<PickupRemark>& remarks, const game::BagItemConfig& config) {
    // "火种" ends the story: the closing dialogue starts.
    if (config.id == "火种" && game::GM::ins) {
        auto* ending =
            dynamic_cast<engine::DialogueTreeOwner*>(game::GM::ins->usefulAssets.endDialogue.Get());
        if (ending && !ending->isRunning()) ending->StartDialogue();
    }
    game::PlayerActor* player = game::GM::ins ? game::GM::ins->playerActor.Get() : nullptr;
    game::PlayerUI* ui = player ? player->playerUI.Get() : nullptr;
    if (!ui) return;
    for (const std::string& key : RemarksOn(remarks, config))
        ui->ShowPlayerDialogue(game::Mutilang::Get(key), false, -1);
}

}  // namespace

// The start of play, after the "StartGame" line.
void GameStartup::StartGame(game::GM& gm) {
    // 2. the anti-addiction start
    if (gm.antiManager) gm.antiManager->StartGame();
    // 3. play starts
    gm.ChangeGameState(game::GameState::Gaming);
    // 4. the head-up display
    if (gm.uiManager) gm.uiManager->ShowUIPanel("MainUI", {}, {});
    // 5. the on-screen controls follow the flag that hides them
    if (auto* controls = dynamic_cast<game::InputPanel*>(gm.inputPanel.Get())) controls->Init();
    // 6. the player comments on what the bag receives
    if (game::BagBase* bag = gm.bagSystem ? gm.bagSystem->GetContainer("Bag") : nullptr) {
        auto remarks = std::make_shared<std::vector<PickupRemark>>();
        try {
            *remarks = LoadPickupRemarks();
        } catch (const TableError& e) {
            engine::Log::Error(std::string(e.what()) +
                               "; the player makes no remarks on what the bag receives");
        }
        bag->OnAddItemEvent.Add(
            gm, [remarks](const game::BagItemConfig& config, std::int32_t) { OnPickup(*remarks, config); });
    }
}

}  // namespace app
