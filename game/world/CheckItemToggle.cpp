/*
 * Turns a switch on against the contents of the bag. Start binds the stored record and applies it,
 * and Interactive applies a new state; both go through ChangeIsOnState, which brings record and
 * field into step before raising the event.
 */
#include "game/world/CheckItemToggle.h"

#include "engine/util/Format.h"
#include "game/core/GM.h"
#include "game/items/BagSystem.h"
#include "game/world/LevelPlayer.h"

namespace game {

namespace {

BagBase* Bag() {
    return GM::ins && GM::ins->bagSystem ? GM::ins->bagSystem->GetContainer("Bag") : nullptr;
}

}  // namespace

void CheckItemToggle::Start() {
    id = SceneObjectId(gameObject());
    saveData = record_.Bind(id, isOn);
    // The record wins over the editor's value, which only seeds a new one.
    isOn = saveData->isOn;
    // Nothing is saved here, since the state just came from the record.
    ChangeIsOnState(isOn, false);
}

bool CheckItemToggle::CanInteractive() const {
    const BagBase* bag = Bag();
    return bag && bag->GetCount(itemId) >= count;
}

void CheckItemToggle::Interactive() {
    const char* format = kRefusalFormat;
    if (CanInteractive()) {
        if (isOn) return;
        ChangeIsOnState(true, true);
        if (removeItem) Bag()->RemoveItemByType(itemId, count);
        format = kSuccessFormat;
    }
    // The id stands in until the item table supplies a name.
    std::string name = itemId;
    if (GM::ins && GM::ins->bagSystem)
        if (auto config = GM::ins->bagSystem->GetItemConfigById(itemId)) name = config->GetName();
    LevelPlayer::Say(engine::Format(format, {name, count}), false, -1);
}

void CheckItemToggle::ChangeIsOnState(bool on, bool save) {
    if (saveData) saveData->isOn = on;
    isOn = on;
    if (save) record_.Save();
    InteractiveObject::InteractiveEvent& event = on ? onEvent : offEvent;
    if (event.HasListeners()) event.Raise();
}

}  // namespace game
