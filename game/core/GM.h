#pragma once
// GM: the game manager, one component on one object of the main scene, and the single road from any
// code to the managers (GM::ins). It holds the game state and is the only writer of the global time
// scale.
//
// The start-up sequence touches every subsystem, so it is written above them all (the steps of
// game/startup, run by the GameBoot that the scene creating the manager gives it). Fields whose types
// live in higher subsystems are declared here with those types forward-declared.

#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/render/CameraRig.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "game/core/AudioManager.h"
#include "game/core/AudioObject.h"
#include "game/core/ISettingView.h"
#include "game/core/MultiBool.h"
#include "game/core/OwnerMap.h"
#include "game/core/PoolManager.h"
#include "game/core/PoolManagerForClassList.h"
#include "game/core/UsefulAssets.h"

namespace engine::ui {
class Canvas;
}

namespace game {

enum class GameState { Null = 0, Title = 1, Gaming = 2, Pause = 3 };

struct SpeedControlSetting {
    float speed = 1;   // the time scale asked for
    int priority = 0;  // higher wins
    SpeedControlSetting() = default;
    SpeedControlSetting(float speed_, int priority_) : speed(speed_), priority(priority_) {}
};

class GM;
class ADManagerBase;
class AndroidBirge;
class DiamondBalance;
class EditorLoginReceiver;
class UIManager;
class BagSystem;
class EnemyManagerBase;
class FadeInPanelBase;
class InputPanelBase;
class ISaveBuildManager;
class ItemManager;
class PayManager;
class PlayerActor;
class TaskManager;
class SceneSetup;
class InputManager;
class MapSaveData;
class ChannelConfig;
class LoginManagerBase;
class AntiManager;
class IServiceUi;
class SaveBuildPanelOpener;

// The game's start-up, implemented above every subsystem.
class GameBoot {
public:
    virtual ~GameBoot() = default;
    // The creation steps that follow "gm awake" and setting GM::ins.
    virtual void Awake(GM& gm) = 0;
    // The start of play after the "StartGame" line.
    virtual void StartGame(GM& gm) = 0;
};

class GM : public engine::Component {
public:
    static constexpr bool kUpdates = true;
    static constexpr int kNotDetermined = 100;

    // The scene's game manager, from its creation step until the scene is replaced.
    static GM* ins;

    std::shared_ptr<GameBoot> boot;  // (editor) the start-up sequence

    UsefulAssets usefulAssets;  // (editor) the shared assets

    engine::Handle<engine::CameraRig> gameCameraVC;                 // (editor)
    std::vector<engine::Handle<engine::CameraRig>> virtualCameras;  // (editor) no code reads it
    engine::Handle<engine::ui::Canvas> mainCanvas;                  // (editor) panels are made under it
    engine::Handle<UIManager> uiManager;  // (editor) the panel manager; initialised by the start-up

    // What the interface reads of the platform services, through interfaces of its own (game/ui) that
    // the services implement and set here; empty until they do.
    std::shared_ptr<DiamondBalance> diamondBalance;    // the wallet, for the diamond label
    std::shared_ptr<EditorLoginReceiver> editorLogin;  // the editor login, for its panel

    // The player's settings (the save system's record); absent during start-up until they are loaded
    // or made, so readers fall back to "cn" and volume 1 meanwhile.
    std::shared_ptr<ISettingView> settingData;
    // The world state (the save system's record), loaded or made empty at start-up.
    std::shared_ptr<MapSaveData> sceneSaveData;

    std::shared_ptr<ChannelConfig>
        channel;  // (editor) the channel settings; absent counts as needing no login
    std::shared_ptr<LoginManagerBase> loginManager;  // a LoginManageEditor, created and owned by the start-up
    std::shared_ptr<AntiManager> antiManager;        // made by the anti-addiction factory, owned
    // What the platform services show the player (panels by name, the loading indicator); set by the
    // start-up over the panel manager, absent where there is none.
    std::shared_ptr<IServiceUi> serviceUi;

    std::shared_ptr<AndroidBirge> androidBirge;     // created and owned by the start-up
    engine::Handle<SceneSetup> sceneSetup;          // (editor) the day/night state
    engine::Handle<PlayerActor> playerActor;        // (editor) the player
    engine::Handle<EnemyManagerBase> enemyManager;  // (editor) the enemies' manager; may be none
    engine::Handle<FadeInPanelBase> fadeInPanel;    // (editor) the full-screen fade; may be none
    engine::Handle<InputPanelBase> inputPanel;      // (editor) the on-screen controls; may be none
    // The save points (the world's SaveBuildManager); created and owned by the start-up.
    std::shared_ptr<ISaveBuildManager> saveBuildManager;
    std::unique_ptr<AudioManager> audioManager;
    std::unique_ptr<PoolManagerForClassList> poolManagerForClassList;
    std::shared_ptr<InputManager> inputManager;  // created and owned by the start-up
    std::shared_ptr<ItemManager> itemManager;    // the item counts; created and owned by the start-up
    std::shared_ptr<PayManager> payManager;      // the diamond wallet; created and owned by the start-up
    std::shared_ptr<ADManagerBase> adManager;    // the ad manager; created and owned by the start-up
    std::shared_ptr<TaskManager> taskManager;    // the tasks; created and owned by the start-up
    std::unique_ptr<PoolManager> poolManager;
    std::shared_ptr<BagSystem> bagSystem;  // the item table and containers; created and owned by the start-up
    // Opens the save-point panel; set by the game's screens, absent without them.
    std::shared_ptr<SaveBuildPanelOpener> saveBuildPanel;
    AudioObject bgmAudio;  // (editor) background music

    std::unique_ptr<MultiBool> hideInputCanvas;  // on-screen controls hidden while held
    std::unique_ptr<MultiBool> hideHud;          // HUD hidden while held

    VoidNullFunction OnUpdate;           // every frame, in every state
    VoidNullFunction OnGameStateChange;  // after each change of the game state
    VoidNullFunction OnSettingChange;    // when settings are applied
    VoidNullFunction OnGameStart, OnRefreshValue, OnHit, OnUnlockActorOrWeapon;

    GameState currentGameState = GameState::Title;

    int ExecutionPriority() const override { return 1'000'000; }

    // Game state and time scale.
    void ChangeGameState(GameState state);
    void RefreshTimeScale();
    void SetTimeSale(float scale, int priority, const engine::OwnerToken& setter);
    void SetTimeSale(float scale, int priority, const engine::Trackable& setter) {
        SetTimeSale(scale, priority, setter.Token());
    }
    void RemoveTimeScaleControll(const engine::OwnerToken& setter);
    void RemoveTimeScaleControll(const engine::Trackable& setter) { RemoveTimeScaleControll(setter.Token()); }
    // Hit-stop: the time scale is 0 for `time` seconds of real time.
    void SetfreezeFrame(float time);
    // Shakes the game camera for `time` seconds of real time.
    void ShakeCamera(float power, float rate, float time);

    // Start-up and play.
    void StartGame();
    void EnterTitle();
    void GameOver();
    void QuitGame(bool openTitle);
    void Restart();

    void SetResolution(int res);
    void SetTargetFrame(int targetFps);

    // Hosts a routine on the manager, resumed as long as the scene lives.
    engine::RoutineHandle StartRoutine(engine::Routine routine);

    engine::RuntimePlatform GetPlatformType();
    bool IsMobileDevice();
    bool IsWindows();

    // Read-only views for tests and the program's summary.
    float FreezeFrameTimer() const { return freezeFrameTimer; }
    int TitleLoadCount() const { return titleLoadCount; }
    const OwnerMap<SpeedControlSetting>& TimeScaleRequests() const { return controTimeDic; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TitleLoadComplate();
    static engine::Routine ShakeRoutine(GM* gm, float power, float rate, float time);

    int titleLoadCount = 0;
    bool isGameOver = false;
    engine::Handle<engine::CameraNoise> _shakeObj;
    float freezeFrameTimer = 0;
    OwnerMap<SpeedControlSetting> controTimeDic;
    int platform = kNotDetermined;
};

}  // namespace game
