/*
 * Passes a temporary change, or its removal, to the enemy's values under an owner token. The token
 * is what links the two: a later task can drop a change only by arriving at the same owner. An
 * enemy without values is skipped.
 */
#include "game/ai/SetTempValueTask.h"

#include <map>

#include "engine/platform/ResetRegistry.h"
#include "game/ai/TaskText.h"

namespace game {

namespace {
const char* ChangeTypeName(ValueChangeType t) {
    switch (t) {
        case ValueChangeType::add:
            return "add";
        case ValueChangeType::multi:
            return "multi";
        case ValueChangeType::set:
            return "set";
    }
    return "?";
}

std::map<std::string, engine::OwnerToken>& DefaultLockers() {
    static std::map<std::string, engine::OwnerToken> lockers;
    return lockers;
}

// Empties the table on a reset; the next request for a name then makes its token anew.
const engine::RegisteredReset kReset{[] { DefaultLockers().clear(); }};
}  // namespace

engine::OwnerToken SetTempValueTask::DefaultLocker(const std::string& name) {
    auto& lockers = DefaultLockers();
    auto it = lockers.find(name);
    // A token is made only for a name not yet in the table, so repeated requests share one owner.
    if (it == lockers.end())
        it = lockers.emplace(name, engine::OwnerToken::New("SetTempValueTask " + name)).first;
    return it->second;
}

void SetTempValueTask::DeclareParameters(engine::TaskParameters& p) {
    p.Add("locker", locker);
    p.Add("isRevert", isRevert);
    p.Add("valueChangeType", valueChangeType);
    p.Add("valueName", valueName);
    p.Add("value", value);
    p.Add("finishRevert", finishRevert);
}

std::string SetTempValueTask::Label() const {
    const std::string lockerText = DisplayText(locker);
    if (isRevert) return fmt::format(" {} {} Revert", valueName, lockerText);
    return fmt::format(" {} {} {} {}", valueName, ChangeTypeName(valueChangeType), DisplayText(value),
                       lockerText);
}

void SetTempValueTask::OnStart() {
    ValueBase* values = selfActor ? selfActor->actorValue.Get() : nullptr;
    if (values) {
        const engine::Trackable* own = locker.value();
        const engine::OwnerToken owner = own ? own->Token() : DefaultLocker(valueName);
        // Reverting passes the owner but no stat name. Without a locker, valueName still matters,
        // since it selects the default owner: it must be the name used for the change.
        if (isRevert)
            values->RevertValueTemporaty(owner, true);
        else
            values->ChangeValueTemporary(valueName, value.value(), valueChangeType, owner, true);
    }
    // Here finishRevert only decides whether the task keeps running.
    if (!finishRevert) EndAction();
}

}  // namespace game
