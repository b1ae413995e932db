/*
 * Keeps the list of holders behind a shared flag and tells listeners the flag's value once the
 * list has changed.
 */
#include "game/core/MultiBool.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace game {

void MultiBool::Add(const engine::OwnerToken& owner) {
    // A repeated add is ignored, so one Remove releases an owner however often it was added.
    if (std::find(objcts.begin(), objcts.end(), owner) != objcts.end()) return;
    objcts.push_back(owner);
    if (OnValueChange.HasListeners()) OnValueChange.Raise(Value());
    if (EnableLog) engine::Log::Info("MUTIBOOL ADD" + owner.Name());
}

void MultiBool::Remove(const engine::OwnerToken& owner) {
    auto it = std::find(objcts.begin(), objcts.end(), owner);
    if (it != objcts.end()) {
        objcts.erase(it);
        // With two holders, the first removal raises true and the second false.
        if (OnValueChange.HasListeners()) OnValueChange.Raise(Value());
    }
    if (EnableLog) engine::Log::Info("MUTIBOOL REMOVE" + owner.Name());
}

void MultiBool::Clear() {
    objcts.clear();
    if (OnValueChange.HasListeners()) OnValueChange.Raise(false);
}

}  // namespace game
