#pragma once
// Entries of a panel's list that grows by cloning its first entry (Expand::GetOrCreatUIItem), held
// as handles. A new entry is named after the list and its index ("itemIcons3"), beside the first
// ("itemIcons0"), so a script can reach it by its path.

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Handle.h"
#include "game/core/Expand.h"

namespace game {

// Entry `index`, cloned from the first as needed; nullptr with an error when the list has no live
// first entry.
template <class T>
T* GetOrCreateListItem(std::vector<engine::Handle<T>>& list, int index, const std::string& name) {
    if (!list.empty() && !list.front()) {
        engine::Log::Error("the list \"" + name + "\" has lost its first entry; nothing is made");
        return nullptr;
    }
    std::vector<T*> raw;
    raw.reserve(list.size());
    for (const auto& entry : list) raw.push_back(entry.Get());
    const std::size_t had = raw.size();
    T* item = Expand::GetOrCreatUIItem(raw, index);
    for (std::size_t i = had; i < raw.size(); ++i) {
        if (raw[i]) raw[i]->gameObject().SetName(name + std::to_string(i));
        list.emplace_back(raw[i]);
    }
    return item;
}

}  // namespace game
