#pragma once
// What the generated-style action wrappers share: loading the description, required lookups and
// callback registration.

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/platform/Log.h"
#include "engine/signal/Lifetime.h"

namespace game::input {

inline engine::InputActionMap* RequireMap(const engine::InputActionAsset& asset, std::string_view name) {
    engine::InputActionMap* map = asset.FindActionMap(name);
    if (!map)
        throw std::runtime_error("the action asset \"" + asset.name() + "\" has no map \"" +
                                 std::string(name) + "\"");
    return map;
}

inline engine::InputAction* RequireAction(const engine::InputActionMap& map, std::string_view name) {
    engine::InputAction* action = map.FindAction(name);
    if (!action)
        throw std::runtime_error("the map \"" + map.name() + "\" has no action \"" + std::string(name) +
                                 "\"");
    return action;
}

inline engine::InputAction* FindAction(const engine::InputActionAsset& asset, std::string_view nameOrId,
                                       bool throwIfNotFound) {
    engine::InputAction* action = asset.FindAction(nameOrId);
    if (!action && throwIfNotFound)
        throw std::runtime_error("the action asset \"" + asset.name() + "\" has no action \"" +
                                 std::string(nameOrId) + "\"");
    return action;
}

inline const engine::InputControlScheme& CachedScheme(const engine::InputActionAsset& asset, int& index,
                                                      std::string_view name) {
    if (index == -1) index = asset.FindControlSchemeIndex(name);
    if (index < 0)
        throw std::runtime_error("the action asset \"" + asset.name() + "\" has no control scheme \"" +
                                 std::string(name) + "\"");
    return asset.controlSchemes()[index];
}

// What a wrapper needs of its asset: the asset's name, its map and the map's actions, by name.
struct AssetShape {
    std::string_view asset;
    std::string_view map;
    std::span<const std::string_view> actions;
};

// The action asset at `address` (read through the asset registry), holding `shape`'s map and actions. One
// that is missing, empty or unusable is logged as an error naming the file and the cause, and stands in
// with the shape's actions bound to nothing, so the game goes on without those controls.
std::shared_ptr<engine::InputActionAsset> LoadActionAsset(const std::string& address,
                                                          const AssetShape& shape);

// The asset side of a wrapper: it owns the asset built from the description and forwards to it.
class ActionAssetWrapper {
public:
    ActionAssetWrapper(const ActionAssetWrapper&) = delete;
    ActionAssetWrapper& operator=(const ActionAssetWrapper&) = delete;

    // The asset, shared so a player-input component can use it; empty after Dispose.
    const std::shared_ptr<engine::InputActionAsset>& asset() const { return asset_; }

    const std::optional<engine::InputBinding>& bindingMask() const { return asset_->bindingMask(); }
    void SetBindingMask(std::optional<engine::InputBinding> mask) { asset_->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<engine::InputDevice*>>& devices() const { return asset_->devices(); }
    void SetDevices(std::optional<std::vector<engine::InputDevice*>> devices) {
        asset_->SetDevices(std::move(devices));
    }
    const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
    std::vector<engine::InputBinding> bindings() const { return asset_->bindings(); }
    bool Contains(const engine::InputAction* action) const { return asset_->Contains(action); }
    // Enumeration over the actions.
    std::vector<engine::InputAction*>::const_iterator begin() const { return actions_.begin(); }
    std::vector<engine::InputAction*>::const_iterator end() const { return actions_.end(); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    // nullptr when missing, or throws std::runtime_error when asked to.
    engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return input::FindAction(*asset_, actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const {
        return asset_->FindBinding(bindingMask, action);
    }

protected:
    // Throws std::runtime_error when the description does not parse.
    explicit ActionAssetWrapper(std::string_view description)
        : asset_(engine::InputActionAsset::FromJson(description)), actions_(asset_->Actions()) {}
    // Builds the asset from the text asset at `address`. When that is missing, cannot be read or does
    // not hold `shape`, logs an error and builds the shape alone (its actions without bindings, no
    // control schemes), so the wrapper's users go on without these controls.
    ActionAssetWrapper(const std::string& address, const AssetShape& shape);
    ~ActionAssetWrapper() = default;

    void DisposeAsset() {
        asset_.reset();
        actions_.clear();
    }
    // The scheme of that name, its index looked up on first use and kept in `index`.
    const engine::InputControlScheme& Scheme(int& index, std::string_view name) const {
        return CachedScheme(*asset_, index, name);
    }

    std::shared_ptr<engine::InputActionAsset> asset_;

private:
    std::vector<engine::InputAction*> actions_;
};

template <class I>
using Subscriptions =
    std::vector<std::pair<engine::InputAction*, void (I::*)(const engine::InputAction::CallbackContext&)>>;

// A registered callback receiver with its life: a receiver is a component (or another Trackable)
// implementing the map's interface, and its callbacks go when it dies.
template <class I>
struct Receiver {
    I* instance = nullptr;
    engine::LifeRef life;
};
template <class I>
using Receivers = std::vector<Receiver<I>>;

template <class I>
void Unsubscribe(const Subscriptions<I>& subs, I* instance) {
    for (auto [action, handler] : subs) {
        action->started.Remove(instance, handler);
        action->performed.Remove(instance, handler);
        action->canceled.Remove(instance, handler);
    }
}

// Forgets the receivers that died (their callbacks are gone with them), so a new receiver at the
// address of a dead one is not taken for it.
template <class I>
void ForgetDead(Receivers<I>& registered) {
    std::erase_if(registered, [](const Receiver<I>& r) { return !engine::IsAlive(r.life); });
}

template <class I>
typename Receivers<I>::iterator FindReceiver(Receivers<I>& registered, I* instance) {
    return std::find_if(registered.begin(), registered.end(),
                        [instance](const Receiver<I>& r) { return r.instance == instance; });
}

template <class I>
void AddCallbacks(Receivers<I>& registered, const Subscriptions<I>& subs, I* instance) {
    ForgetDead(registered);
    if (!instance || FindReceiver(registered, instance) != registered.end()) return;
    engine::LifeRef life = engine::LifeOf(*instance);
    if (!engine::IsAlive(life)) {
        engine::Log::Error(
            "an action callback receiver must be a component or another Trackable; it is ignored");
        return;
    }
    registered.push_back({instance, std::move(life)});
    for (auto [action, handler] : subs) {
        action->started.Add(instance, handler);
        action->performed.Add(instance, handler);
        action->canceled.Add(instance, handler);
    }
}

template <class I>
void RemoveCallbacks(Receivers<I>& registered, const Subscriptions<I>& subs, I* instance) {
    ForgetDead(registered);
    auto it = FindReceiver(registered, instance);
    if (it == registered.end()) return;
    registered.erase(it);
    Unsubscribe(subs, instance);
}

template <class I>
void SetCallbacks(Receivers<I>& registered, const Subscriptions<I>& subs, I* instance) {
    ForgetDead(registered);
    for (const Receiver<I>& r : registered) Unsubscribe(subs, r.instance);
    registered.clear();
    AddCallbacks(registered, subs, instance);
}

}  // namespace game::input
