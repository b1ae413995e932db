#include "app/GameStartup.h"

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/platform/Log.h"
#include "game/actors/EnemyManager.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerUI.h"
#include "game/ai/ShowUIPanelTask.h"
#include "game/core/Expand.h"
#include "game/core/Mutilang.h"
#include "game/core/ThreadManager.h"
#include "game/core/TimerManager.h"
#include "game/input/InputManager.h"
#include "game/items/BagSystem.h"
#include "game/items/ItemManager.h"
#include "game/items/TaskManager.h"
#include "game/save/MapSaveData.h"
#include "game/save/SaveManager.h"
#include "game/save/SettingData.h"
#include "game/screens/InputPanel.h"
#include "game/screens/PanelServiceUi.h"
#include "game/services/AdManagerNoAd.h"
#include "game/services/AntiManager.h"
#include "game/services/ChannelConfig.h"
#include "game/services/LoginManageEditor.h"
#include "game/services/NetworkTime.h"
#include "game/services/PayManager.h"
#include "game/services/StatisticalSdkManager.h"
#include "game/ui/UIManager.h"
#include "game/world/AndroidBirge.h"
#include "game/world/SaveBuildManager.h"

namespace app {

namespace {
std::optional<int> fixedSeed;
}  // namespace

void GameStartup::SetRandomSeed(std::optional<int> seed) {
    fixedSeed = seed;
}

// The creation step of the manager, in its fixed order. Steps 1 ("gm awake") and 2 (GM::ins) are
// the manager's own; each later step is one line here, numbered as the sequence numbers it.
void GameStartup::Awake(game::GM& gm) {
    // 3. the random streams, from the clock unless the run fixed the seed
    const auto seed = [] {
        return fixedSeed ? *fixedSeed : static_cast<int>(game::Expand::ToTimeStamp(engine::DateTime::Now()));
    };
    game::Expand::SetRandomSeed(seed());
    game::Expand::SetRandomSeed2TrueRandom(seed());
    // 4. the pools of arrays and waits, then audio
    gm.poolManagerForClassList = std::make_unique<game::PoolManagerForClassList>();
    gm.poolManagerForClassList->Init();
    gm.audioManager = std::make_unique<game::AudioManager>();
    gm.audioManager->Init();
    // 5. the input manager
    gm.inputManager = std::make_shared<game::InputManager>();
    gm.inputManager->Init();
    // 6. the save store loads its index and every listed document
    game::SaveManager::Init();
    // 7. the shared assets, then the panel manager, through which the services show their panels
    gm.usefulAssets.Init();
    // The language table is read now rather than at the first text, so a damaged one is reported at start.
    game::Mutilang::Init();
    if (gm.uiManager) {
        gm.uiManager->Init();
        gm.serviceUi = std::make_shared<game::PanelServiceUi>(gm.uiManager);
    }
    // the enemies' panel task opens its panels through the panel manager
    game::ShowUIPanelTask::SetPanelOpener([](const std::string& panel, engine::OwnedFn<void()> shown) {
        if (game::UIManager* manager = game::UIManager::instance())
            manager->ShowUIPanel(panel, {shown.Owner(), [shown](game::UIPanelBase&) { shown(); }}, {});
    });
    // 8. the ad manager, bound to no ad network, dating its card by the network clock (which asks its
    // server only when the card is first read)
    gm.adManager = std::make_shared<game::AdManagerNoAd>();
    gm.adManager->networkClock = std::make_shared<game::NetworkClock>();
    gm.adManager->Init();
    // 9. the timer table, stepped by GM::OnUpdate after audio and input
    game::TimerManager::Init();
    // 10. the item counts, the wallet and the login service, then the object pools; a gain of "diamond"
    // charges the wallet and one of "免广告日卡" extends the ad manager's card; the diamond label reads
    // the wallet and the login panel reports to the login service
    gm.itemManager = std::make_shared<game::ItemManager>();
    gm.itemManager->Init();
    gm.payManager = std::make_shared<game::PayManager>();
    gm.payManager->Init();
    gm.itemManager->wallet = gm.payManager;
    gm.itemManager->adFreeCard = gm.adManager;
    gm.diamondBalance = gm.payManager;
    auto login = std::make_shared<game::LoginManageEditor>();
    gm.loginManager = login;
    gm.editorLogin = login;
    gm.loginManager->Init();
    gm.poolManager = std::make_unique<game::PoolManager>();
    gm.poolManager->Init();
    // 11. the settings; absent when nothing was saved
    gm.settingData = game::SaveManager::LoadObject<game::SettingData>("Setting", "data");
    // 12. the two owner-held flags
    gm.hideHud = std::make_unique<game::MultiBool>();
    gm.hideInputCanvas = std::make_unique<game::MultiBool>();
    // 13. the tasks, filtered by the channel's pay type (none without channel settings)
    gm.taskManager = std::make_shared<game::TaskManager>();
    gm.taskManager->Init(
        gm.usefulAssets.taskMap.get(),
        gm.channel ? std::optional(static_cast<std::int32_t>(gm.channel->payType)) : std::nullopt);
    // 13. then the save points, registered before the player looks up its last one
    auto saveBuilds = std::make_shared<game::SaveBuildManager>();
    saveBuilds->Init();
    gm.saveBuildManager = saveBuilds;
    // 14. the player's values first: the item table's commands are parsed against them
    game::PlayerActor* player = gm.playerActor.Get();
    game::PlayerValue* playerValue = player ? player->playerActorValue() : nullptr;
    if (!playerValue)
        engine::Log::Error("the scene has no player with a PlayerValue: the bag and the player do not start");
    if (playerValue) playerValue->Init();
    // 15. the item table and the bag; a new game asks the player to put the starting items on, and
    // their templates arrive on a later frame, after step 16
    if (playerValue) {
        gm.bagSystem = std::make_shared<game::BagSystem>();
        gm.bagSystem->Init(gm.usefulAssets.bagItemMap.get(), *playerValue, *player);
    }
    // 16. the player's record, place, health and saved equipment
    if (playerValue) player->Init();
    // 17. the anti-addiction hook; the factory initialises it, the second Init changes nothing
    gm.antiManager = game::AntiManager::GetAntiManager(gm.channel ? gm.channel->channelId : std::string());
    gm.antiManager->Init();
    // 18. the bridge to the brightness plugin
    gm.androidBirge = std::make_shared<game::AndroidBirge>();
    gm.androidBirge->Init();
    // 19. defaults on a first run
    if (!gm.settingData) {
        engine::Log::Info("新存档");
        gm.settingData = std::make_shared<game::SettingData>();
    }
    // 20. the settings are saved and put into effect
    game::SettingData::Of(gm)->ApplySetting();
    // 21. the statistics hook, which also hears of the dispatcher's failures
    game::StatisticalSdkManager::Init();
    game::ThreadManager::sendEvent = [](const std::string& a, const std::string& b) {
        game::StatisticalSdkManager::OnEvent(a, b);
    };
    // 22. running in the background is switched off
    engine::Application::SetRunInBackground(false);
    // 23. the world state, or an empty one (saved at its first change)
    gm.sceneSaveData = game::SaveManager::LoadObject<game::MapSaveData>("MapSaveData", "data");
    if (!gm.sceneSaveData) gm.sceneSaveData = std::make_shared<game::MapSaveData>();
    // 24. the enemies, registered and initialised against the world state
    if (auto* enemies = dynamic_cast<game::EnemyManager*>(gm.enemyManager.Get())) enemies->Init();
}

namespace {

// The player's remarks on what the bag receives: keys and new equipment (not the starting items); and
// the closing dialogue for "火种".
void OnPickup(const game::BagItemConfig& config, std::int32_t) {
    // "火种" ends the story: the closing dialogue starts.
    if (config.id == "火种" && game::GM::ins) {
        auto* ending =
            dynamic_cast<engine::DialogueTreeOwner*>(game::GM::ins->usefulAssets.endDialogue.Get());
        if (ending && !ending->isRunning()) ending->StartDialogue();
    }
    game::PlayerActor* player = game::GM::ins ? game::GM::ins->playerActor.Get() : nullptr;
    game::PlayerUI* ui = player ? player->playerUI.Get() : nullptr;
    if (!ui) return;
    const auto say = [ui](const char* key) { ui->ShowPlayerDialogue(game::Mutilang::Get(key), false, -1); };
    const std::string& id = config.id;
    if (config.IsThisTag("装备") && id != "旧卫衣" && id != "旧木刀" && id != "旧戒指") {
        say("好耶新装备!");
        say("快帮我换上");
    }
    if (id == "西侧钥匙") {
        say("得到了一把钥匙!");
        say("去初始之地看看有没有可以打开的门吧");
    }
    if (id == "东侧钥匙") {
        say("得到了一把钥匙!");
        say("好像能打开东边的大门了");
    }
    if (id == "最终钥匙") {
        say("得到了一把钥匙!");
        say("感觉要到终点了");
    }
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
    if (game::BagBase* bag = gm.bagSystem ? gm.bagSystem->GetContainer("Bag") : nullptr)
        bag->OnAddItemEvent.Add(gm, &OnPickup);
}

}  // namespace app
