#pragma once
// What the generated-style action wrappers share: required lookups and callback registration.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputAction.h"

namespace game::input {

inline engine::InputActionMap* RequireMap(const engine::InputActionAsset& asset, std::string_view name) {
    engine::InputActionMap* map = asset.FindActionMap(name);
    if (!map) throw std::runtime_error("the action asset \"" + asset.name() + "\" has no map \"" + std::string(name) + "\"");
    return map;
}

inline engine::InputAction* RequireAction(const engine::InputActionMap& map, std::string_view name) {
    engine::InputAction* action = map.FindAction(name);
    if (!action) throw std::runtime_error("the map \"" + map.name() + "\" has no action \"" + std::string(name) + "\"");
    return action;
}

inline engine::InputAction* FindAction(const engine::InputActionAsset& asset, std::string_view nameOrId,
                                       bool throwIfNotFound) {
    engine::InputAction* action = asset.FindAction(nameOrId);
    if (!action && throwIfNotFound)
        throw std::runtime_error("the action asset \"" + asset.name() + "\" has no action \"" + std::string(nameOrId) + "\"");
    return action;
}

inline const engine::InputControlScheme& CachedScheme(const engine::InputActionAsset& asset, int& index,
                                                      std::string_view name) {
    if (index == -1) index = asset.FindControlSchemeIndex(name);
    if (index < 0) throw std::runtime_error("the action asset \"" + asset.name() + "\" has no control scheme \"" + std::string(name) + "\"");
    return asset.controlSchemes()[index];
}

template <class I>
using Subscriptions = std::vector<std::pair<engine::InputAction*, void (I::*)(const engine::InputAction::CallbackContext&)>>;

template <class I>
void Unsubscribe(const Subscriptions<I>& subs, I* instance) {
    for (auto [action, handler] : subs) {
        action->started.Remove(instance, handler);
        action->performed.Remove(instance, handler);
        action->canceled.Remove(instance, handler);
    }
}

template <class I>
void AddCallbacks(std::vector<I*>& registered, const Subscriptions<I>& subs, I* instance) {
    if (!instance || std::find(registered.begin(), registered.end(), instance) != registered.end()) return;
    registered.push_back(instance);
    for (auto [action, handler] : subs) {
        action->started.Add(instance, handler);
        action->performed.Add(instance, handler);
        action->canceled.Add(instance, handler);
    }
}

template <class I>
void RemoveCallbacks(std::vector<I*>& registered, const Subscriptions<I>& subs, I* instance) {
    auto it = std::find(registered.begin(), registered.end(), instance);
    if (it == registered.end()) return;
    registered.erase(it);
    Unsubscribe(subs, instance);
}

template <class I>
void SetCallbacks(std::vector<I*>& registered, const Subscriptions<I>& subs, I* instance) {
    for (I* r : registered) Unsubscribe(subs, r);
    registered.clear();
    AddCallbacks(registered, subs, instance);
}

}  // namespace game::input
