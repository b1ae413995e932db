#pragma once
// Virtual input devices: keyboard, gamepad, mouse, touchscreen and pen. Tests and the program feed
// them (Press, Release, Set); what they feed takes effect when the frame function latches the devices
// (FrameSlot::InputLatch), which keeps the previous frame's state for the "this frame" queries.
// Everything here runs on the main thread.
//
// Controls are addressed by their path below the device, as the bindings name them ("w", "leftStick",
// "leftStick/up", "touch0/position"); lookups ignore case. A press and a release fed before the same
// latch cancel out: the frame sees only the last state.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class InputDevice;

enum class ControlKind {
    Button,      // 0 or 1 (a float, pressed from 0.5 on)
    Axis,        // one float, e.g. a trigger (pressed from 0.5 on)
    Vector2,     // two floats: sticks, the d-pad, pointer positions, scroll
    Vector3,     // three floats
    Quaternion,  // four floats (x, y, z, w)
};

// A control's state: up to four floats, as many as its kind uses.
struct ControlValue {
    float v[4] = {0, 0, 0, 0};
    bool operator==(const ControlValue&) const = default;
};

class InputControl {
public:
    static constexpr float kPressPoint = 0.5f;

    InputControl(InputDevice& device, std::string path, ControlKind kind);
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    // The last part of the path ("up" of "leftStick/up").
    const std::string& name() const { return name_; }
    // The path below the device ("leftStick/up").
    const std::string& path() const { return path_; }
    // The full path, "/Gamepad/leftStick/up".
    std::string fullPath() const;
    InputDevice& device() const { return *device_; }
    ControlKind kind() const { return kind_; }
    // Pointer positions are places, not actuations: they count as actuated while not at (0, 0), but
    // never as pressed.
    bool isPosition() const { return position_; }

    // Latched state of this frame and of the frame before.
    ControlValue value() const;
    ControlValue previousValue() const;
    float ReadFloat() const { return value().v[0]; }
    Vector2 ReadVector2() const;
    Vector3 ReadVector3() const;
    Quaternion ReadQuaternion() const;
    // How far the control is moved: |value| for buttons and axes, the length for vectors.
    float magnitude() const { return Magnitude(value()); }
    float Magnitude(const ControlValue& v) const;

    bool isPressed() const { return IsPressedValue(value()); }
    bool wasPressedThisFrame() const { return isPressed() && !IsPressedValue(previousValue()); }
    bool wasReleasedThisFrame() const { return !isPressed() && IsPressedValue(previousValue()); }

    // Feeding; applied at the next latch. Derived controls (a stick's "up", a d-pad's "x") write
    // through to the control they come from.
    void Press() { SetFloat(1); }
    void Release() { SetFloat(0); }
    void SetFloat(float value);
    void SetVector2(Vector2 value);
    void SetValue(const ControlValue& value);

private:
    friend class InputDevice;
    enum class Part { None, X, Y, Up, Down, Left, Right };
    bool IsPressedValue(const ControlValue& v) const;
    ControlValue Derive(const ControlValue& parent) const;

    InputDevice* device_;
    std::string path_;
    std::string name_;
    ControlKind kind_;
    bool position_ = false;
    InputControl* parent_ = nullptr;  // for derived parts
    Part part_ = Part::None;
    ControlValue current_, previous_, pending_;
};

class InputDevice {
public:
    InputDevice(std::string layout, std::string name);
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // The layout the bindings name between angle brackets ("Keyboard").
    const std::string& layout() const { return layout_; }
    const std::string& name() const { return name_; }
    std::uint32_t deviceId() const { return id_; }
    // A device that is not present reads at rest and drives no action.
    bool added() const { return added_; }
    // Use InputSystem::SetDevicePresent.
    void SetAdded(bool added);

    InputControl* TryGetControl(std::string_view path) const;
    const std::vector<std::unique_ptr<InputControl>>& allControls() const { return controls_; }

    // A control moved in the latest latch (changed its value).
    bool wasUpdatedThisFrame() const { return updatedThisFrame_; }
    // Puts every control at rest, now and for the previous frame.
    void ResetState();

    // Called by the input system once per frame.
    void Latch();

protected:
    InputControl& AddControl(std::string path, ControlKind kind);
    // Adds the control with its derived parts: x, y, up, down, left, right.
    InputControl& AddStick(std::string path);
    InputControl& AddPosition(std::string path);
    // A second path for `target`, reading and writing it.
    InputControl& AddAlias(std::string path, InputControl& target);

private:
    friend class InputControl;
    std::string layout_;
    std::string name_;
    std::uint32_t id_;
    bool added_ = true;
    bool updatedThisFrame_ = false;
    std::vector<std::unique_ptr<InputControl>> controls_;
};

// Keys of the keyboard, by the names the bindings use (Key names in KeyName).
enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Count
};
// "a", "digit1", "space", "upArrow", ...
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

class Keyboard : public InputDevice {
public:
    Keyboard();
    // The keyboard, or nullptr when none is present.
    static Keyboard* current();

    InputControl& key(Key k) const { return *keys_[static_cast<int>(k)]; }
    InputControl& operator[](Key k) const { return key(k); }
    InputControl& qKey() const { return key(Key::Q); }
    InputControl& spaceKey() const { return key(Key::Space); }
    // Pressed while any key is held.
    bool anyKeyPressed() const;
    bool anyKeyWasPressedThisFrame() const;

private:
    InputControl* keys_[static_cast<int>(Key::Count)] = {};
};

class Gamepad : public InputDevice {
public:
    Gamepad();
    static Gamepad* current();

    InputControl& leftStick() const { return *leftStick_; }
    InputControl& rightStick() const { return *rightStick_; }
    InputControl& dpad() const { return *dpad_; }
    InputControl& buttonSouth() const { return *buttons_[0]; }
    InputControl& buttonEast() const { return *buttons_[1]; }
    InputControl& buttonWest() const { return *buttons_[2]; }
    InputControl& buttonNorth() const { return *buttons_[3]; }
    InputControl& leftTrigger() const { return *leftTrigger_; }
    InputControl& rightTrigger() const { return *rightTrigger_; }
    InputControl& startButton() const { return *start_; }
    InputControl& selectButton() const { return *select_; }

private:
    InputControl *leftStick_, *rightStick_, *dpad_, *leftTrigger_, *rightTrigger_, *start_, *select_;
    InputControl* buttons_[4];
};

class Mouse : public InputDevice {
public:
    Mouse();
    static Mouse* current();

    InputControl& position() const { return *position_; }
    InputControl& leftButton() const { return *left_; }
    InputControl& rightButton() const { return *right_; }
    InputControl& middleButton() const { return *middle_; }
    InputControl& scroll() const { return *scroll_; }

private:
    InputControl *position_, *left_, *right_, *middle_, *scroll_;
};

// One touch: the primary touch is "touch0"; "position" and "press" on the screen itself read it.
class Touchscreen : public InputDevice {
public:
    Touchscreen();
    static Touchscreen* current();

    InputControl& position() const { return *position_; }
    InputControl& press() const { return *press_; }

private:
    InputControl *position_, *press_;
};

class Pen : public InputDevice {
public:
    Pen();
    static Pen* current();

    InputControl& position() const { return *position_; }
    InputControl& tip() const { return *tip_; }

private:
    InputControl *position_, *tip_;
};

// A control's path parts under a layout, for the layouts the asset descriptions name. Layouts of
// devices that nothing drives here (Joystick, XRController) are known too, so their bindings parse.
struct LayoutControl {
    std::string_view path;
    ControlKind kind;
};
// nullptr when the layout is unknown.
const std::vector<LayoutControl>* FindLayout(std::string_view layout);
// Case-insensitive ASCII comparison, as control and layout names are matched.
bool NamesEqual(std::string_view a, std::string_view b);

namespace InputSystem {
// Every device of the system, present or not, in a fixed order: keyboard, gamepad, mouse,
// touchscreen, pen.
const std::vector<InputDevice*>& devices();
// The device of the given layout, or nullptr when there is none (or it is not present).
InputDevice* FindDevice(std::string_view layout);
// A control by device and path, as "keyboard/j" or "gamepad/leftStick/up" (case-insensitive), or
// nullptr.
InputControl* FindControl(std::string_view devicePath);
void SetDevicePresent(InputDevice& device, bool present);

// Latches every device and then updates what depends on them (control schemes, actions). The frame
// function runs the two halves in their slots; tests normally step frames instead.
void Update();
// Every device present and at rest, and no listener on the user notification (registered with the
// reset registry).
void Reset();
}  // namespace InputSystem

}  // namespace engine
