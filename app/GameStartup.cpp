#include "app/GameStartup.h"

#include "engine/platform/Log.h"
#include "game/actors/EnemyManager.h"
#include "game/core/Expand.h"
#include "game/core/ThreadManager.h"
#include "game/core/TimerManager.h"
#include "game/input/InputManager.h"
#include "game/items/ItemManager.h"
#include "game/items/TaskManager.h"
#include "game/save/MapSaveData.h"
#include "game/save/SaveManager.h"
#include "game/save/SettingData.h"
#include "game/services/AdManagerNoAd.h"
#include "game/services/PayManager.h"
#include "game/services/AntiManager.h"
#include "game/services/ChannelConfig.h"
#include "game/services/LoginManageEditor.h"
#include "game/services/StatisticalSdkManager.h"
#include "game/world/AndroidBirge.h"
#include "game/world/SaveBuildManager.h"

namespace app {

// The creation step of the manager, in its fixed order. Steps 1 ("gm awake") and 2 (GM::ins) are
// the manager's own; each later step is one line here, numbered as the sequence numbers it.
void GameStartup::Awake(game::GM& gm) {
    // 3. the random streams, from the clock
    game::Expand::SetRandomSeed(static_cast<int>(game::Expand::ToTimeStamp(engine::DateTime::Now())));
    game::Expand::SetRandomSeed2TrueRandom(static_cast<int>(game::Expand::ToTimeStamp(engine::DateTime::Now())));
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
    // 7. the shared assets
    gm.usefulAssets.Init();
    // 8. the ad manager, bound to no ad network
    gm.adManager = std::make_shared<game::AdManagerNoAd>();
    gm.adManager->Init();
    // 9. the timer table, stepped by GM::OnUpdate after audio and input
    game::TimerManager::Init();
    // 10. the item counts, the wallet and the login service, then the object pools; a gain of "diamond"
    // charges the wallet and one of "免广告日卡" extends the ad manager's card
    gm.itemManager = std::make_shared<game::ItemManager>();
    gm.itemManager->Init();
    gm.payManager = std::make_shared<game::PayManager>();
    gm.payManager->Init();
    gm.itemManager->wallet = gm.payManager;
    gm.itemManager->adFreeCard = gm.adManager;
    gm.loginManager = std::make_shared<game::LoginManageEditor>();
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
    gm.taskManager->Init(gm.usefulAssets.taskMap.get(),
                         gm.channel ? std::optional(static_cast<std::int32_t>(gm.channel->payType))
                                    : std::nullopt);
    // 13. then the save points, registered before the player looks up its last one
    gm.saveBuildManager = std::make_shared<game::SaveBuildManager>();
    gm.saveBuildManager->Init();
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

// The start of play, after the "StartGame" line.
void GameStartup::StartGame(game::GM& gm) {
    // 2. the anti-addiction start
    if (gm.antiManager) gm.antiManager->StartGame();
    // 3. play starts
    gm.ChangeGameState(game::GameState::Gaming);
}

}  // namespace app
