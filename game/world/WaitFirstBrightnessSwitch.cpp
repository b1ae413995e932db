/*
 * Urges the player with timed lines until a day change arrives, then stores that fact and hands
 * over to a dialogue. OnEnable subscribes to the setup's event, Update speaks while waiting, and
 * FirstSwitch ends the wait by unsubscribing, saving and deactivating the object.
 */
#include "game/world/WaitFirstBrightnessSwitch.h"

#include <limits>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"
#include "game/world/LevelPlayer.h"

namespace game {

void WaitFirstBrightnessSwitch::OnEnable() {
    SceneSetup* setup = GM::ins ? GM::ins->sceneSetup.Get() : nullptr;
    if (!setup) {
        engine::Log::Error(gameObject().name() + ": no day/night state to wait on");
        return;
    }
    setup->enableChange = true;
    // Deactivation alone does not unsubscribe, so an earlier subscription is removed before the
    // new one is added; otherwise one switch would call FirstSwitch twice.
    if (SceneSetup* old = subscribed_.Get())
        old->OnDayChangeEvent.Remove(this, &WaitFirstBrightnessSwitch::FirstSwitch);
    setup->OnDayChangeEvent.Add(this, &WaitFirstBrightnessSwitch::FirstSwitch);
    subscribed_ = setup;
}

void WaitFirstBrightnessSwitch::Update() {
    timer += engine::Time::deltaTime();
    if (timer <= waitTime) return;
    timer = 0;
    if (waitDialogues.empty()) return;
    LevelPlayer::Say(Expand::GetValueInRange(waitDialogues, dialogueIndex), false, -1);
    // The index keeps counting past the last line, and stopping at the maximum avoids signed
    // overflow.
    if (dialogueIndex < std::numeric_limits<std::int32_t>::max()) ++dialogueIndex;
}

SceneItemSaveData* WaitFirstBrightnessSwitch::Record() {
    // Bound here and not in OnEnable, since IsSwitched is also asked of a prompt that was never
    // activated.
    if (!saveData_) saveData_ = record_.Bind(SceneObjectId(gameObject()), false);
    return saveData_;
}

bool WaitFirstBrightnessSwitch::IsSwitched() {
    return Record()->isOn;
}

void WaitFirstBrightnessSwitch::FirstSwitch() {
    if (SceneSetup* setup = subscribed_.Get())
        setup->OnDayChangeEvent.Remove(this, &WaitFirstBrightnessSwitch::FirstSwitch);
    subscribed_ = nullptr;
    // Stored at once: the switch is made, however the run goes on.
    Record()->isOn = true;
    record_.Save();
    LevelPlayer::Say(kSwitchedLine, false, -1);
    // Owned by this component, which lives on while its object is inactive.
    engine::Tweens::DelayedCall(
        *this, kDialogueDelay, [this] { StartDialogue(); }, true);
    gameObject().SetActive(false);
}

void WaitFirstBrightnessSwitch::StartDialogue() {
    if (engine::DialogueTreeOwner* owner = dt.Get())
        owner->StartDialogue();
    else
        engine::Log::Error(gameObject().name() + ": no dialogue to start after the first switch");
}

}  // namespace game
