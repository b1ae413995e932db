/*
 * Narrows each enabled player's actions to one control scheme and moves the player to another
 * scheme when a device outside the current one is used. Enabling a component lists it and picks a
 * first scheme; UpdatePlayerInputs then walks that list once the devices have latched. Every
 * choice ends in UseScheme, which pairs the devices and restricts the actions before it tells the
 * listeners.
 */
#include "engine/input/PlayerInput.h"

#include <algorithm>

#include "engine/input/InputInternal.h"
#include "engine/input/ListSnapshot.h"

namespace engine {

namespace {
std::vector<PlayerInput*>& Live() {
    static std::vector<PlayerInput*> live;
    return live;
}

std::uint32_t NextUserId() {
    static std::uint32_t next = 1;
    return next++;
}
}  // namespace

InputUser::InputUser() : id_(NextUserId()) {}

Event<InputUser*, InputUserChange, InputDevice*>& InputUser::onChange() {
    static Event<InputUser*, InputUserChange, InputDevice*> event;
    return event;
}

std::string PlayerInput::currentControlScheme() const {
    return user_.scheme_ ? user_.scheme_->name : std::string();
}

bool PlayerInput::SwitchCurrentControlScheme(const std::string& scheme) {
    if (!actions) return false;
    const int index = actions->FindControlSchemeIndex(scheme);
    if (index < 0 || !actions->controlSchemes()[index].IsUsable()) return false;
    UseScheme(index, nullptr);
    return true;
}

void PlayerInput::OnEnable() {
    if (!registered_) {
        registered_ = true;
        Live().push_back(this);
    }
    if (!actions) return;
    actions->Enable();
    const auto& schemes = actions->controlSchemes();
    int index = defaultControlScheme.empty() ? -1 : actions->FindControlSchemeIndex(defaultControlScheme);
    // An unknown default or one that lacks its devices falls back to the first usable scheme; with
    // none usable, no scheme is set.
    if (index >= 0 && !schemes[index].IsUsable()) index = -1;
    for (std::size_t i = 0; index < 0 && i < schemes.size(); ++i)
        if (schemes[i].IsUsable()) index = static_cast<int>(i);
    if (index >= 0) UseScheme(index, nullptr);
}

void PlayerInput::OnDisable() {
    if (registered_) {
        registered_ = false;
        std::erase(Live(), this);
    }
    user_.scheme_.reset();
    user_.paired_.clear();
    if (!actions) return;
    actions->Disable();
    actions->SetBindingMask(std::nullopt);
    actions->SetDevices(std::nullopt);
}

void PlayerInput::UseScheme(int index, InputDevice* device) {
    const InputControlScheme& scheme = actions->controlSchemes()[index];
    user_.scheme_ = scheme;
    user_.paired_.clear();
    for (InputDevice* d : InputSystem::devices())
        if (d->added() && scheme.NamesDevice(*d)) user_.paired_.push_back(d);
    actions->SetBindingMask(InputBinding::MaskByGroup(scheme.bindingGroup));
    actions->SetDevices(user_.paired_);
    // A listener may destroy this component, so the second event is raised only if it outlived the
    // first.
    const LifeRef life = Life();
    InputUser::onChange().Raise(&user_, InputUserChange::ControlSchemeChanged, device);
    if (engine::IsAlive(life)) onControlsChanged.Raise(*this);
}

void PlayerInput::FollowDeviceInUse() {
    if (neverAutoSwitchControlSchemes || !actions) return;
    const auto& schemes = actions->controlSchemes();
    for (InputDevice* d : InputSystem::devices()) {
        if (!d->added() || !d->wasUpdatedThisFrame()) continue;
        // A paired device calls for no switch, but an unpaired one used in the same frame still
        // does.
        if (std::find(user_.paired_.begin(), user_.paired_.end(), d) != user_.paired_.end()) continue;
        for (std::size_t i = 0; i < schemes.size(); ++i) {
            if (schemes[i].NamesDevice(*d) && schemes[i].IsUsable()) {
                UseScheme(static_cast<int>(i), d);
                // One switch per call: after the events this component may be gone.
                return;
            }
        }
    }
}

void detail::UpdatePlayerInputs() {
    // Listeners may enable or disable components and so change Live() during the walk.
    ForEachStillListed(Live(), [](PlayerInput& p) { p.FollowDeviceInUse(); });
}

}  // namespace engine

namespace engine::detail {
void ResetInputUsers() {
    InputUser::onChange().Clear();
}
}  // namespace engine::detail
