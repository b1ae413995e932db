#pragma once
// Input actions: assets of action maps built from the JSON action-asset description, with bindings
// (paths, 2D-vector composites and their parts, processors), binding groups and control schemes.
//
// Enabled actions read their bound controls once per frame, right after the devices latch
// (FrameSlot::InputActions), and raise started / performed / canceled then. Several bindings on one
// action resolve to the most actuated control (the earlier binding on a tie). "This frame" queries
// answer for the frame of the latest update. Main thread only.
//
// Phases: a Value action starts and performs when its value leaves zero, performs on each change and
// cancels when it returns to zero. A Button action starts when actuated, performs at the press point
// (0.5) and cancels when it returns to zero. A PassThrough action performs on every change and
// cancels only when disabled. Without the initial state check, a control that is already actuated
// when its action is enabled is ignored until it changes.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputDevice.h"
#include "engine/input/InputInternal.h"
#include "engine/scene/Math.h"
#include "engine/signal/Event.h"

namespace engine {

class InputAction;
class InputActionMap;
class InputActionAsset;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// One entry of a map's binding list, as the description gives it. A composite ("2DVector") is
// followed by its parts; groups are ";"-separated binding-group names.
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    // A mask that selects bindings of one binding group.
    static InputBinding MaskByGroup(std::string group);
    // The groups, without empty entries (";Gamepad" is "Gamepad").
    std::vector<std::string> GroupList() const;
    // Mask matching: every non-empty field of `mask` must match; a mask's group matches a binding
    // that lists it and, for control schemes, a binding without any group.
    bool Matches(const InputBinding& mask) const;
};

// A processor of a binding or an action: "StickDeadzone(min=0.2)" (min and max default to 0.125 and
// 0.925: lengths below min read 0, above max read 1, rescaled between) or "Invert" (changes the sign).
struct InputProcessor {
    enum class Kind { StickDeadzone, Invert };
    Kind kind = Kind::Invert;
    float min = 0.125f;
    float max = 0.925f;

    // Parses a ","-separated list; throws std::runtime_error on an unknown name or parameter.
    static std::vector<InputProcessor> ParseList(std::string_view text);
    ControlValue Apply(const ControlValue& value) const;
};

struct InputDeviceRequirement {
    std::string controlPath;  // "<Gamepad>"
    bool isOptional = false;
    bool isOR = false;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<InputDeviceRequirement> deviceRequirements;

    // The scheme names this device's layout among its devices.
    bool NamesDevice(const InputDevice& device) const;
    // Every required device is present.
    bool IsUsable() const;
};

class InputActionCallbackContext {
public:
    InputAction* action() const { return action_; }
    InputActionPhase phase() const { return phase_; }
    bool started() const { return phase_ == InputActionPhase::Started; }
    bool performed() const { return phase_ == InputActionPhase::Performed; }
    bool canceled() const { return phase_ == InputActionPhase::Canceled; }
    // The control that drove the action; nullptr when canceled by disabling.
    InputControl* control() const { return control_; }
    template <class T>
    T ReadValue() const;
    // Real seconds since start-up when the action changed.
    double time() const { return time_; }

private:
    friend class InputAction;
    InputAction* action_ = nullptr;
    InputActionPhase phase_ = InputActionPhase::Waiting;
    InputControl* control_ = nullptr;
    ControlValue value_;
    double time_ = 0;
};

// Actions and maps are Trackables: a handler of their callbacks may destroy them (by dropping the
// asset), and the update reads their life after each raise to stop there.
class InputAction : public Trackable {
public:
    using CallbackContext = InputActionCallbackContext;

    InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    const std::string& processors() const { return processors_; }
    const std::string& interactions() const { return interactions_; }
    bool wantsInitialStateCheck() const { return initialStateCheck_; }
    InputActionMap* actionMap() const { return map_; }
    // "Map/Action".
    std::string ToString() const;
    // This action's entries of its map's binding list, in order.
    std::vector<const InputBinding*> bindings() const;

    bool enabled() const { return enabled_; }
    void Enable();
    void Disable();

    InputActionPhase phase() const { return phase_; }
    template <class T>
    T ReadValue() const;
    // The control that drives the current value, or nullptr.
    InputControl* activeControl() const { return control_; }
    bool IsPressed() const { return pressed_; }
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    // Performed in this frame.
    bool triggered() const { return WasPerformedThisFrame(); }

    Event<const CallbackContext&> started, performed, canceled;

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend struct ActionAssetReader;
    struct Resolved;
    struct Candidate {
        ControlValue value;
        float magnitude = 0;
        InputControl* control = nullptr;
    };

    void Update();
    void Resolve();
    Candidate Evaluate();
    bool ControlLive(InputControl& control);
    struct LiveCache;
    bool BindingLive(const InputBinding& binding, LiveCache& cache) const;
    // Raises `event`; false when the action was disabled or destroyed meanwhile.
    bool Raise(InputActionPhase phase, Event<const CallbackContext&>& event);
    void Deactivate(bool notify);

    InputActionMap* map_;
    std::string name_, id_;
    InputActionType type_;
    std::string expectedControlType_, processors_, interactions_;
    bool initialStateCheck_ = false;
    std::vector<InputProcessor> processorList_;

    std::vector<std::unique_ptr<Resolved>> resolved_;
    bool enabled_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    ControlValue value_;
    InputControl* control_ = nullptr;
    bool pressed_ = false;
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    std::uint64_t pressedFrame_ = kNever, releasedFrame_ = kNever, performedFrame_ = kNever;
    // Controls actuated when the action was enabled without the initial state check: ignored until
    // their value changes.
    std::vector<std::pair<InputControl*, ControlValue>> ignoredUntilChange_;
};

class InputActionMap : public Trackable {
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset* asset() const { return asset_; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    // By name (any case) or id (with or without braces); nullptr when missing.
    InputAction* FindAction(std::string_view nameOrId) const;

    // Any of its actions is enabled.
    bool enabled() const;
    void Enable();
    void Disable();

private:
    friend class InputAction;
    friend class InputActionAsset;
    friend struct ActionAssetReader;
    friend void detail::UpdateEnabledActionMaps();
    void Update();
    void Register();
    void Unregister();

    InputActionAsset* asset_;
    std::string name_, id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    bool registered_ = false;
};

class InputActionAsset {
public:
    // Builds an asset from its JSON description. Throws std::runtime_error naming what is wrong (bad
    // JSON, an unknown action type, a binding of an unknown action, a composite part without its
    // composite, an unknown processor). A path that names no known control is only a warning, and so
    // are interactions: they are kept as text, and none is supported.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text);
    // The same from the description already parsed, for a description that several assets are built from.
    static std::unique_ptr<InputActionAsset> FromParsed(const nlohmann::ordered_json& description);

    InputActionAsset() = default;
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    // Index into controlSchemes by name (any case), or -1.
    int FindControlSchemeIndex(std::string_view name) const;

    InputActionMap* FindActionMap(std::string_view nameOrId) const;
    // "Map/Action", an action name (first map that has it) or an action id; nullptr when missing.
    InputAction* FindAction(std::string_view nameOrId) const;
    bool Contains(const InputAction* action) const;
    // Every action of every map, in order.
    std::vector<InputAction*> Actions() const;
    // Every binding of every map, in order.
    std::vector<InputBinding> bindings() const;
    // Index of the first binding of any map that matches `mask` (within its map's list), with its
    // action; -1 and nullptr when none.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    // Only bindings of this group (and bindings without a group) are live; nullopt lifts the mask.
    const std::optional<InputBinding>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask) {
        bindingMask_ = std::move(mask);
        ++bindingMaskVersion_;
    }
    // Grows with every SetBindingMask, so what a binding's groups say under the mask is decided once.
    std::uint64_t bindingMaskVersion() const { return bindingMaskVersion_; }
    // Only controls of these devices are live; nullopt means every device.
    const std::optional<std::vector<InputDevice*>>& devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<InputDevice*>> devices) { devices_ = std::move(devices); }

    void Enable();
    void Disable();
    bool enabled() const;

private:
    friend struct ActionAssetReader;
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<InputBinding> bindingMask_;
    std::uint64_t bindingMaskVersion_ = 1;
    std::optional<std::vector<InputDevice*>> devices_;
};

// ---- values

namespace detail {
template <class T>
T ValueAs(const ControlValue& v) {
    if constexpr (std::is_same_v<T, float>)
        return v.v[0];
    else if constexpr (std::is_same_v<T, Vector2>)
        return Vector2{v.v[0], v.v[1]};
    else if constexpr (std::is_same_v<T, Vector3>)
        return Vector3{v.v[0], v.v[1], v.v[2]};
    else if constexpr (std::is_same_v<T, Quaternion>)
        return Quaternion{v.v[0], v.v[1], v.v[2], v.v[3]};
    else
        static_assert(sizeof(T) == 0, "ReadValue takes float, Vector2, Vector3 or Quaternion");
}
}  // namespace detail

template <class T>
T InputAction::ReadValue() const {
    return detail::ValueAs<T>(value_);
}

template <class T>
T InputActionCallbackContext::ReadValue() const {
    return detail::ValueAs<T>(value_);
}

}  // namespace engine
