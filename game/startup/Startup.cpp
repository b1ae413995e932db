#include "game/startup/Startup.h"

#include <cstdint>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/actors/EnemyManager.h"
#include "game/actors/PlayerActor.h"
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

namespace game {

namespace {

// 3. Both random streams, from the clock unless the run fixed the seed.
void StartRandomStreams(GM&, std::optional<int> fixedSeed) {
    const auto seed = [fixedSeed] {
        return fixedSeed ? *fixedSeed : static_cast<int>(Expand::ToTimeStamp(engine::DateTime::Now()));
    };
    Expand::SetRandomSeed(seed());
    Expand::SetRandomSeed2TrueRandom(seed());
}

// 4. The pools of arrays and waits, then audio.
void StartPoolsAndAudio(GM& gm) {
    gm.poolManagerForClassList = std::make_unique<PoolManagerForClassList>();
    gm.poolManagerForClassList->Init();
    gm.audioManager = std::make_unique<AudioManager>();
    gm.audioManager->Init();
}

// 5. The input manager.
void StartInput(GM& gm) {
    gm.inputManager = std::make_shared<InputManager>();
    gm.inputManager->Init();
}

// 6. The save store loads its index and every listed document.
void StartSaveStore(GM&) {
    SaveManager::Init();
}

// 7. The shared assets, then the panel manager, through which the services show their panels; the
// enemies' panel task opens its panels through the panel manager too.
void StartAssetsAndPanels(GM& gm) {
    gm.usefulAssets.Init();
    // The language table is read now rather than at the first text, so a damaged one is reported at start.
    Mutilang::Init();
    if (gm.uiManager) {
        gm.uiManager->Init();
        gm.serviceUi = std::make_shared<PanelServiceUi>(gm.uiManager);
    }
    ShowUIPanelTask::SetPanelOpener([](const std::string& panel, engine::OwnedFn<void()> shown) {
        if (UIManager* manager = UIManager::instance())
            manager->ShowUIPanel(panel, {shown.Owner(), [shown](UIPanelBase&) { shown(); }}, {});
    });
}

// 8. The ad manager, bound to no ad network, dating its card by the network clock (which asks its
// server only when the card is first read).
void StartAds(GM& gm) {
    gm.adManager = std::make_shared<AdManagerNoAd>();
    gm.adManager->networkClock = std::make_shared<NetworkClock>();
    gm.adManager->Init();
}

// 9. The timer table, stepped by GM::OnUpdate after audio and input.
void StartTimers(GM&) {
    TimerManager::Init();
}

// 10. The item counts and the wallet: a gain of "diamond" charges the wallet and one of "免广告日卡"
// extends the ad manager's card (when there is one); the diamond label reads the wallet.
void StartItemsAndWallet(GM& gm) {
    gm.itemManager = std::make_shared<ItemManager>();
    gm.itemManager->Init();
    gm.payManager = std::make_shared<PayManager>();
    gm.payManager->Init();
    gm.itemManager->wallet = gm.payManager;
    gm.itemManager->adFreeCard = gm.adManager;
    gm.diamondBalance = gm.payManager;
}

// 11. The login service; the login panel reports to it.
void StartLogin(GM& gm) {
    auto login = std::make_shared<LoginManageEditor>();
    gm.loginManager = login;
    gm.editorLogin = login;
    gm.loginManager->Init();
}

// 12. The object pools.
void StartObjectPools(GM& gm) {
    gm.poolManager = std::make_unique<PoolManager>();
    gm.poolManager->Init();
}

// 13. The settings; absent when nothing was saved.
void LoadSettings(GM& gm) {
    gm.settingData = SaveManager::LoadObject<SettingData>("Setting", "data");
}

// 14. The two owner-held flags.
void MakeOwnerFlags(GM& gm) {
    gm.hideHud = std::make_unique<MultiBool>();
    gm.hideInputCanvas = std::make_unique<MultiBool>();
}

// 15. The tasks, filtered by the channel's pay type (none without channel settings).
void StartTasks(GM& gm) {
    gm.taskManager = std::make_shared<TaskManager>();
    gm.taskManager->Init(
        gm.usefulAssets.taskMap.get(),
        gm.channel ? std::optional(static_cast<std::int32_t>(gm.channel->payType)) : std::nullopt);
}

// 16. The save points, registered before the player looks up its last one.
void StartSavePoints(GM& gm) {
    auto saveBuilds = std::make_shared<SaveBuildManager>();
    saveBuilds->Init();
    gm.saveBuildManager = saveBuilds;
}

PlayerValue* PlayerValueOf(GM& gm) {
    PlayerActor* player = gm.playerActor.Get();
    return player ? player->playerActorValue() : nullptr;
}

// 17. The player's values first: the item table's commands are parsed against them.
void StartPlayerValues(GM& gm) {
    PlayerValue* value = PlayerValueOf(gm);
    if (!value) {
        engine::Log::Error("the scene has no player with a PlayerValue: the bag and the player do not start");
        return;
    }
    value->Init();
}

// 18. The item table and the bag; a new game asks the player to put the starting items on, and their
// templates arrive on a later frame, after step 19.
void StartBag(GM& gm) {
    if (PlayerValue* value = PlayerValueOf(gm)) {
        gm.bagSystem = std::make_shared<BagSystem>();
        gm.bagSystem->Init(gm.usefulAssets.bagItemMap.get(), *value, *gm.playerActor);
    }
}

// 19. The player's record, place, health and saved equipment.
void StartPlayer(GM& gm) {
    if (PlayerValueOf(gm)) gm.playerActor->Init();
}

// 20. The anti-addiction hook; the factory initialises it, the second Init changes nothing.
void StartAntiAddiction(GM& gm) {
    gm.antiManager = AntiManager::GetAntiManager(gm.channel ? gm.channel->channelId : std::string());
    gm.antiManager->Init();
}

// 21. The bridge to the brightness plugin.
void StartBrightnessBridge(GM& gm) {
    gm.androidBirge = std::make_shared<AndroidBirge>();
    gm.androidBirge->Init();
}

// 22. Defaults on a first run.
void FirstRunSettings(GM& gm) {
    if (gm.settingData) return;
    engine::Log::Info("新存档");
    gm.settingData = std::make_shared<SettingData>();
}

// 23. The settings are saved and put into effect.
void ApplySettings(GM& gm) {
    SettingData::Of(gm)->ApplySetting();
}

// 24. The statistics hook, which also hears of the dispatcher's failures.
void StartStatistics(GM&) {
    StatisticalSdkManager::Init();
    ThreadManager::sendEvent = [](const std::string& a, const std::string& b) {
        StatisticalSdkManager::OnEvent(a, b);
    };
}

// 25. Running in the background is switched off.
void NoBackground(GM&) {
    engine::Application::SetRunInBackground(false);
}

// 26. The world state, or an empty one (saved at its first change).
void LoadWorldState(GM& gm) {
    gm.sceneSaveData = SaveManager::LoadObject<MapSaveData>("MapSaveData", "data");
    if (!gm.sceneSaveData) gm.sceneSaveData = std::make_shared<MapSaveData>();
}

// 27. The enemies, registered and initialised against the world state.
void StartEnemies(GM& gm) {
    if (auto* enemies = dynamic_cast<EnemyManager*>(gm.enemyManager.Get())) enemies->Init();
}

}  // namespace

void RunStartup(GM& gm, const StartupSteps& steps, std::optional<int> seed) {
    using Step = StartupStep;
    if (steps.Has(Step::RandomStreams)) StartRandomStreams(gm, seed);
    struct Entry {
        Step step;
        void (*run)(GM&);
    };
    static constexpr Entry kSteps[] = {
        {Step::PoolsAndAudio, StartPoolsAndAudio},
        {Step::Input, StartInput},
        {Step::SaveStore, StartSaveStore},
        {Step::AssetsAndPanels, StartAssetsAndPanels},
        {Step::Ads, StartAds},
        {Step::Timers, StartTimers},
        {Step::ItemsAndWallet, StartItemsAndWallet},
        {Step::Login, StartLogin},
        {Step::ObjectPools, StartObjectPools},
        {Step::Settings, LoadSettings},
        {Step::OwnerFlags, MakeOwnerFlags},
        {Step::Tasks, StartTasks},
        {Step::SavePoints, StartSavePoints},
        {Step::PlayerValues, StartPlayerValues},
        {Step::Bag, StartBag},
        {Step::Player, StartPlayer},
        {Step::AntiAddiction, StartAntiAddiction},
        {Step::BrightnessBridge, StartBrightnessBridge},
        {Step::FirstRunSettings, FirstRunSettings},
        {Step::ApplySettings, ApplySettings},
        {Step::Statistics, StartStatistics},
        {Step::NoBackground, NoBackground},
        {Step::WorldState, LoadWorldState},
        {Step::Enemies, StartEnemies},
    };
    static_assert(
        [] {
            std::size_t next = static_cast<std::size_t>(Step::PoolsAndAudio);
            for (const Entry& e : kSteps)
                if (static_cast<std::size_t>(e.step) != next++) return false;
            return next == kStartupStepCount;
        }(),
        "every step stands once, in its order");
    for (const Entry& e : kSteps)
        if (steps.Has(e.step)) e.run(gm);
}

}  // namespace game
