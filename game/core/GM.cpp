/*
 * Keeps the game state and works out the global time scale. Start goes to the title state and then
 * hands over to the boot sequence, or straight to play when there is none. State changes,
 * time-scale requests and hit-stops lead to RefreshTimeScale, which computes the scale afresh from
 * what is stored, so no caller has to restore an earlier value. Update runs the hit-stop down on
 * real time.
 */
#include "game/core/GM.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace game {

GM* GM::ins = nullptr;

void GM::Awake() {
    engine::Log::Info("gm awake");
    // Set before the boot steps run, so that code they call can already reach the manager through
    // ins.
    ins = this;
    if (boot) boot->Awake(*this);
}

void GM::Start() {
    titleLoadCount = 0;
    ChangeGameState(GameState::Title);
    titleLoadCount += 2;
    StartGame();
}

void GM::OnDestroy() {
    // If another manager has taken over ins meanwhile, it stays in place.
    if (ins == this) ins = nullptr;
}

void GM::StartGame() {
    engine::Log::Info("StartGame");
    if (boot)
        boot->StartGame(*this);
    else
        ChangeGameState(GameState::Gaming);
}

void GM::EnterTitle() {
    titleLoadCount = 0;
    ChangeGameState(GameState::Title);
    titleLoadCount += 2;
}

void GM::TitleLoadComplate() {
    titleLoadCount -= 1;
    if (titleLoadCount == 0) bgmAudio.Play();
}

void GM::GameOver() {
    if (!isGameOver) isGameOver = true;
}

void GM::QuitGame(bool) {
    ChangeGameState(GameState::Title);
}

void GM::Restart() {
    if (engine::Scene* scene = engine::SceneManager::Active())
        engine::SceneManager::Load(scene->buildIndex());
}

void GM::ChangeGameState(GameState state) {
    if (state == currentGameState) return;
    switch (state) {
        case GameState::Pause:
            if (hideHud) hideHud->Add(*this);
            // Pause after Title adds the same owner a second time; MultiBool keeps one hold, so
            // the single Remove on Gaming releases it.
            if (hideInputCanvas) hideInputCanvas->Add(*this);
            break;
        case GameState::Gaming:
            if (hideHud) hideHud->Remove(*this);
            if (hideInputCanvas) hideInputCanvas->Remove(*this);
            break;
        case GameState::Title:
            if (hideInputCanvas) hideInputCanvas->Add(*this);
            break;
        case GameState::Null:
            break;
    }
    // Stored before the refresh, which reads it, and before the event, so listeners find the new
    // state and time scale in place.
    currentGameState = state;
    RefreshTimeScale();
    if (OnGameStateChange.HasListeners()) OnGameStateChange.Raise();
}

void GM::RefreshTimeScale() {
    if (currentGameState == GameState::Pause || freezeFrameTimer > 0) {
        engine::Time::SetTimeScale(0);
        return;
    }
    if (controTimeDic.empty()) {
        engine::Time::SetTimeScale(1);
        return;
    }
    const SpeedControlSetting* best = nullptr;
    controTimeDic.ForEach([&](const engine::OwnerToken&, const SpeedControlSetting& s) {
        // Strictly greater, so among equal priorities the first one visited wins. Speed 0.5 at
        // priority 1 loses to speed 0.2 at priority 3.
        if (!best || s.priority > best->priority) best = &s;
    });
    engine::Time::SetTimeScale(best->speed);
}

void GM::SetTimeSale(float scale, int priority, const engine::OwnerToken& setter) {
    controTimeDic.Set(setter, SpeedControlSetting(scale, priority));
    RefreshTimeScale();
}

void GM::RemoveTimeScaleControll(const engine::OwnerToken& setter) {
    controTimeDic.Remove(setter);
    RefreshTimeScale();
}

void GM::SetfreezeFrame(float time) {
    // Replaces any time left rather than adding to it; zero or less ends a hit-stop at once.
    freezeFrameTimer = time;
    RefreshTimeScale();
}

void GM::Update() {
    if (OnUpdate.HasListeners()) OnUpdate.Raise();
    // The second test matters when the timer lands on exactly 0: nothing is refreshed then and the
    // scale is still 0, so the next frame takes the timer below zero and refreshes. With 0.1 s and
    // frames of 0.04 s, the third frame reaches -0.02 and ends the hit-stop.
    if (freezeFrameTimer > 0 || engine::Time::timeScale() <= 0) {
        freezeFrameTimer -= engine::Time::unscaledDeltaTime();
        if (freezeFrameTimer < 0) RefreshTimeScale();
    }
}

void GM::ShakeCamera(float power, float rate, float time) {
    StartRoutine(ShakeRoutine(this, power, rate, time));
}

engine::Routine GM::ShakeRoutine(GM* gm, float power, float rate, float time) {
    if (!gm->_shakeObj && gm->gameCameraVC) gm->_shakeObj = gm->gameCameraVC->Noise();
    engine::Handle<engine::CameraNoise> noise = gm->_shakeObj;
    if (!noise) co_return;
    noise->amplitudeGain = power;
    noise->frequencyGain = rate;
    co_await engine::WaitForSecondsRealtime{time};
    // The noise may have gone during the wait, so the handle is tested again before the gains are
    // cleared.
    if (noise) {
        noise->amplitudeGain = 0;
        noise->frequencyGain = 0;
    }
}

void GM::SetResolution(int res) {
    // Keeps the current aspect ratio: 720 on a 1920 by 1080 screen gives a width of 1280. The
    // product is taken in 64 bits so it cannot overflow, and clamped before it is narrowed to int.
    const std::int64_t width =
        static_cast<std::int64_t>(res) * engine::Screen::Width() / engine::Screen::Height();
    const auto clamped = static_cast<int>(
        std::clamp<std::int64_t>(width, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    engine::Screen::SetResolution(clamped, res, true);
}

void GM::SetTargetFrame(int targetFps) {
    engine::Application::SetTargetFrameRate(targetFps);
}

engine::RoutineHandle GM::StartRoutine(engine::Routine routine) {
    return engine::StartRoutine(*this, std::move(routine));
}

engine::RuntimePlatform GM::GetPlatformType() {
    // Whichever platform query comes first settles an undetermined platform as Android, so the
    // three agree in any order of calls.
    if (platform == kNotDetermined) platform = static_cast<int>(engine::RuntimePlatform::Android);
    return static_cast<engine::RuntimePlatform>(platform);
}

bool GM::IsMobileDevice() {
    if (platform == kNotDetermined) {
        platform = static_cast<int>(engine::RuntimePlatform::Android);
        return true;
    }
    return platform == static_cast<int>(engine::RuntimePlatform::IPhonePlayer) ||
           platform == static_cast<int>(engine::RuntimePlatform::Android);
}

bool GM::IsWindows() {
    if (platform == kNotDetermined) {
        platform = static_cast<int>(engine::RuntimePlatform::Android);
        return false;
    }
    return platform == static_cast<int>(engine::RuntimePlatform::WindowsPlayer);
}

}  // namespace game
