/*
 * Start binds the stored state and applies it through ChangeIsOnState, the same path a player's
 * use takes, so the particle and the events follow in both cases. Interactive checks the time of
 * day first, then whether the switch is stuck, and only then toggles.
 */
#include "game/world/SunMoonToggle.h"

#include "game/core/GM.h"
#include "game/world/LevelPlayer.h"
#include "game/world/SceneSetup.h"

namespace game {

void SunMoonToggle::Start() {
    id = SceneObjectId(gameObject());
    saveData = record_.Bind(id, isOn);
    isOn = saveData->isOn;
    ChangeIsOnState(isOn, false);
}

bool SunMoonToggle::CanInteractive() const {
    // Without a setup the switch behaves as if used at the wrong time.
    const SceneSetup* setup = GM::ins ? GM::ins->sceneSetup.Get() : nullptr;
    return setup && isSun == setup->isDay;
}

void SunMoonToggle::Interactive() {
    if (!CanInteractive()) {
        errorTimeAudio.Play();
        LevelPlayer::Say(isSun ? kDayOnly : kNightOnly, true, -1);
        return;
    }
    if (isOn && !canTurnOff) {
        LevelPlayer::Say(kStuck, false, kStuckSilence);
        return;
    }
    ChangeIsOnState(!isOn, true);
    changeStateAudio.Play();
    if (isOn) LevelPlayer::Say(kTurnedOn, false, -1);
}

void SunMoonToggle::ChangeIsOnState(bool on, bool save) {
    if (saveData) saveData->isOn = on;
    isOn = on;
    if (isOnParticle) isOnParticle->gameObject().SetActive(on);
    if (save) record_.Save();
    // Raised last, so listeners find the field, the record and the particle already updated.
    InteractiveObject::InteractiveEvent& event = on ? onEvent : offEvent;
    if (event.HasListeners()) event.Raise();
}

}  // namespace game
