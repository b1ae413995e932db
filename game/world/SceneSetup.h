#pragma once
// SceneSetup: the world's day/night state (one per scene, reached through GM::ins->sceneSetup) and
// the switch between the two. A switch runs on real time, so it plays through its own freeze: the
// world's time scale is 0 for the first third, the day/night looks blend over the whole time, the
// sun turns over half of it, and OnDayChangeEvent is raised at the third.

#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "game/core/AudioObject.h"
#include "game/core/DayNightState.h"
#include "game/core/MultiBool.h"

namespace game {

class SceneSetup : public engine::Component, public DayNightState {
public:
    static constexpr int kTimeScalePriority = 999;
    static constexpr float kInstantTime = 0.001f;  // seconds
    static constexpr float kNightPlayerLight = 8;

    bool isDay = true;  // (editor) the start state; true is day
    // Raised once per switch, a third of the way through it; listeners read isDay.
    VoidNullFunction OnDayChangeEvent;
    engine::Handle<engine::Light> directLight;              // (editor) the sun; the switch turns it
    engine::Handle<engine::PostProcessVolume> dayVolume;    // (editor) weight = dayValue
    engine::Handle<engine::PostProcessVolume> nightVolume;  // (editor) weight = 1 - dayValue
    engine::Vector3 dayLightAngle;                          // (editor) Euler angles of the sun by day
    engine::Vector3 nightLightAngle;                        // (editor) Euler angles of the sun by night
    engine::Handle<engine::Light> playerLight;              // (editor) 0 by day, 8 by night
    AudioObject dayBgm;                                     // (editor)
    AudioObject nightBgm;                                   // (editor)
    float dayValue = 1;        // the day weight, 0 (night) to 1 (day); blends start from it
    bool enableChange = true;  // switches allowed

    // Switches to `toDay` over `time` seconds of real time. Refused, with no effect at all, while
    // changes are disabled or when the world is already in that state.
    void ChangeDay(bool toDay, float time);
    // The instant form, for scene events: finishes on the next frame.
    void ChangeDay(bool toDay) { ChangeDay(toDay, kInstantTime); }
    void EnableChange(bool enable) { enableChange = enable; }

    bool IsDay() const override { return isDay; }
    VoidNullFunction& DayChangeEvent() override { return OnDayChangeEvent; }

protected:
    // Applies the scene's start state through a switch that completes on the first frame (also when
    // the scene has disabled changes), and starts both pieces of music (they play for the life of
    // the scene; only their volumes change).
    void Awake() override;
    // A setup destroyed during a switch's freeze would otherwise leave the world frozen.
    void OnDestroy() override;

private:
    void SetDayValue(float value);
    void SetMusicVolumes();
};

}  // namespace game
