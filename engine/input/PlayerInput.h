#pragma once
// The player-input component: one player's actions, the control scheme in use and a notification
// when the scheme changes because another device was used. Input users: the facility-wide record of
// who uses which devices, with a notification of every change to any user.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/scene/Scene.h"
#include "engine/signal/Event.h"

namespace engine {

enum class InputUserChange { ControlSchemeChanged, DevicePaired, DeviceUnpaired };

class InputUser {
public:
    InputUser();
    std::uint32_t id() const { return id_; }
    // The scheme in use, or nullopt before one is chosen.
    const std::optional<InputControlScheme>& controlScheme() const { return scheme_; }
    const std::vector<InputDevice*>& pairedDevices() const { return paired_; }

    // Every change of any user: the user, the kind of change and the device that caused it (nullptr
    // when none did). The user may not be used after the handler returns. The reset registry drops
    // every listener.
    static Event<InputUser*, InputUserChange, InputDevice*>& onChange();

private:
    friend class PlayerInput;
    std::uint32_t id_;
    std::optional<InputControlScheme> scheme_;
    std::vector<InputDevice*> paired_;
};

class PlayerInput : public Component {
public:
    PlayerInput() = default;
    // A copy shares the actions and is a new user with no scheme yet.

    // (editor) The player's actions; enabled while the component is. The component restricts them to
    // the scheme in use (its binding group and devices).
    std::shared_ptr<InputActionAsset> actions;
    // (editor) The scheme to start with; empty: the first scheme whose devices are all present.
    std::string defaultControlScheme;
    // (editor) Keep the first scheme whatever device is used.
    bool neverAutoSwitchControlSchemes = false;

    // The scheme's name, or empty when there is none.
    std::string currentControlScheme() const;
    InputUser& user() { return user_; }
    // After the scheme changed (also the first choice when enabled).
    Event<PlayerInput&> onControlsChanged;

    // Switches to a scheme of the actions by name; false when there is no such usable scheme.
    bool SwitchCurrentControlScheme(const std::string& scheme);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void detail::UpdatePlayerInputs();
    void FollowDeviceInUse();
    void UseScheme(int index, InputDevice* device);

    RunTime<InputUser> user_;
    RunTime<bool> registered_;
};

}  // namespace engine
