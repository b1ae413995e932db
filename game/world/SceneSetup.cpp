#include "game/world/SceneSetup.h"

#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/GM.h"

namespace game {

void SceneSetup::Awake() {
    const bool start = isDay;
    // Inverted first, so the request differs from the stored state and is accepted. A scene that
    // disables changes before this still gets its start state: refusing it would leave the state
    // inverted and the looks out of step with it.
    isDay = !start;
    const bool allowed = enableChange;
    enableChange = true;
    ChangeDay(start, kInstantTime);
    enableChange = allowed;
    dayBgm.Play();
    nightBgm.Play();
    SetMusicVolumes();
}

void SceneSetup::OnDestroy() {
    if (GM::ins) GM::ins->RemoveTimeScaleControll(*this);
}

void SceneSetup::ChangeDay(bool toDay, float time) {
    if (!enableChange || toDay == isDay) return;
    if (GM::ins) GM::ins->SetTimeSale(0, kTimeScalePriority, *this);
    isDay = toDay;

    // Every tween of a switch is owned by what it writes, so a destroyed light or setup ends it.
    engine::Tweens::To(
        *this, [this] { return dayValue; }, [this](float v) { SetDayValue(v); }, toDay ? 1.0f : 0.0f, time)
        ->SetUpdate(true);

    SetMusicVolumes();

    if (directLight) {
        engine::Transform* sun = &directLight->transform();
        engine::Tweens::To(
            *directLight, [sun] { return sun->rotation(); },
            [sun](engine::Quaternion q) { sun->SetRotation(q); },
            engine::Quaternion::Euler(toDay ? dayLightAngle : nightLightAngle), time * 0.5f)
            ->SetUpdate(true);
    }
    if (playerLight) {
        engine::Light* light = playerLight.Get();
        engine::Tweens::To(
            *light, [light] { return light->intensity; }, [light](float v) { light->intensity = v; },
            toDay ? 0.0f : kNightPlayerLight, time)
            ->SetUpdate(true);
    }

    engine::Tweens::DelayedCall(
        *this, time / 3,
        [this] {
            engine::Log::Info(isDay ? "world: day" : "world: night");
            if (OnDayChangeEvent.HasListeners()) OnDayChangeEvent.Raise();
            if (GM::ins) GM::ins->RemoveTimeScaleControll(*this);
        },
        true);
}

void SceneSetup::SetDayValue(float value) {
    dayValue = value;
    if (dayVolume) dayVolume->SetWeight(value);
    if (nightVolume) nightVolume->SetWeight(1 - value);
}

void SceneSetup::SetMusicVolumes() {
    dayBgm.runtimeVolume = isDay ? 1.0f : 0.0f;
    dayBgm.RefreshVolume();
    nightBgm.runtimeVolume = isDay ? 0.0f : 1.0f;
    nightBgm.RefreshVolume();
}

}  // namespace game
