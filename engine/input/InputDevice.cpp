/*
 * Turns fed input into stable per-frame state for a fixed set of virtual devices and gives lookups
 * by name and path. Feeding writes only a control's pending value. A latch then moves current to
 * previous and pending to current, so all queries within a frame agree. Stick directions and
 * aliases hold no state of their own: they read and write through their parent control. One lazily
 * built object owns the devices and the layout table, and hooks the latch, the action update and
 * the reset into the engine. Latch must run before actions are updated, and once per frame.
 */
#include "engine/input/InputDevice.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/input/InputInternal.h"
#include "engine/platform/ResetRegistry.h"
#include "engine/time/Engine.h"

namespace engine {

// Sizes are compared first, so a prefix never matches. The casts to unsigned char are needed
// because std::tolower is undefined for negative char values.
bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// ---- controls

InputControl::InputControl(InputDevice& device, std::string path, ControlKind kind)
    : device_(&device), path_(std::move(path)), kind_(kind) {
    const auto slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string InputControl::fullPath() const {
    return "/" + device_->layout() + "/" + path_;
}

// Computes a derived part from its parent's value. With a stick at (0.3, -0.8), y is -0.8, down is
// 0.8, up is 0 and right is 0.3. Directions are clamped at 0, so two opposite ones are never both
// non-zero. Part::None, the alias case, passes the whole value through.
ControlValue InputControl::Derive(const ControlValue& p) const {
    ControlValue out;
    switch (part_) {
        case Part::None:
            return p;
        case Part::X:
            out.v[0] = p.v[0];
            break;
        case Part::Y:
            out.v[0] = p.v[1];
            break;
        case Part::Up:
            out.v[0] = std::max(0.0f, p.v[1]);
            break;
        case Part::Down:
            out.v[0] = std::max(0.0f, -p.v[1]);
            break;
        case Part::Left:
            out.v[0] = std::max(0.0f, -p.v[0]);
            break;
        case Part::Right:
            out.v[0] = std::max(0.0f, p.v[0]);
            break;
    }
    return out;
}

// A control with a parent ignores its own current_ and works from the parent's, so the two cannot
// disagree within a frame. An absent device reads as all zeros whatever is stored.
ControlValue InputControl::value() const {
    if (!device_->added()) return {};
    return parent_ ? Derive(parent_->value()) : current_;
}

// The absence check applies here too: taking a device away while a button is held makes both
// frames read 0, so no release is reported for it.
ControlValue InputControl::previousValue() const {
    if (!device_->added()) return {};
    return parent_ ? Derive(parent_->previousValue()) : previous_;
}

Vector2 InputControl::ReadVector2() const {
    const ControlValue v = value();
    return {v.v[0], v.v[1]};
}

Vector3 InputControl::ReadVector3() const {
    const ControlValue v = value();
    return {v.v[0], v.v[1], v.v[2]};
}

Quaternion InputControl::ReadQuaternion() const {
    const ControlValue v = value();
    return {v.v[0], v.v[1], v.v[2], v.v[3]};
}

// A quaternion has no useful length here, so it counts as 0 when all four floats are zero and 1
// otherwise. The identity (0, 0, 0, 1) therefore counts as moved.
float InputControl::Magnitude(const ControlValue& v) const {
    switch (kind_) {
        case ControlKind::Button:
        case ControlKind::Axis:
            return std::fabs(v.v[0]);
        case ControlKind::Vector2:
            return std::sqrt(v.v[0] * v.v[0] + v.v[1] * v.v[1]);
        case ControlKind::Vector3:
            return std::sqrt(v.v[0] * v.v[0] + v.v[1] * v.v[1] + v.v[2] * v.v[2]);
        case ControlKind::Quaternion:
            return v == ControlValue{} ? 0.0f : 1.0f;
    }
    return 0;
}

// A stick is judged by its length, not by axis: at (0.4, 0.4) the length is about 0.57 and the
// stick is pressed, while its up and right parts, at 0.4 each, are not.
bool InputControl::IsPressedValue(const ControlValue& v) const {
    if (position_ || kind_ == ControlKind::Quaternion || kind_ == ControlKind::Vector3) return false;
    return Magnitude(v) >= kPressPoint;
}

// Writes pending state only; nothing is visible until the next latch. On a control without a
// parent the other components are cleared, so a float fed to a Vector2 sets x and zeroes y.
void InputControl::SetFloat(float value) {
    if (!parent_) {
        pending_ = {};
        pending_.v[0] = value;
        return;
    }
    ControlValue& p = parent_->pending_;
    switch (part_) {
        case Part::None:
            p = {}, p.v[0] = value;
            break;
        case Part::X:
            p.v[0] = value;
            break;
        case Part::Y:
            p.v[1] = value;
            break;
        // A direction writes its half of the axis; letting go only clears its own half.
        case Part::Up:
            // With down held (y = -1), releasing up gives min(-1, 0) = -1, so down survives.
            // Pressing up instead overwrites y with 1, and a later release of down gives max(1, 0)
            // = 1. A negative value is treated as letting go.
            p.v[1] = value > 0 ? value : std::min(p.v[1], 0.0f);
            break;
        case Part::Down:
            p.v[1] = value > 0 ? -value : std::max(p.v[1], 0.0f);
            break;
        case Part::Left:
            p.v[0] = value > 0 ? -value : std::max(p.v[0], 0.0f);
            break;
        case Part::Right:
            p.v[0] = value > 0 ? value : std::min(p.v[0], 0.0f);
            break;
    }
}

void InputControl::SetVector2(Vector2 value) {
    ControlValue v;
    v.v[0] = value.x;
    v.v[1] = value.y;
    SetValue(v);
}

// An alias hands over all four floats, while a derived part uses only the first and leaves the
// rest of its parent's pending value to SetFloat.
void InputControl::SetValue(const ControlValue& value) {
    if (parent_ && part_ == Part::None) {
        parent_->pending_ = value;
    } else if (parent_) {
        SetFloat(value.v[0]);
    } else {
        pending_ = value;
    }
}

// ---- devices

namespace {
std::uint32_t NextDeviceId() {
    static std::uint32_t next = 1;
    return next++;
}
}  // namespace

InputDevice::InputDevice(std::string layout, std::string name)
    : layout_(std::move(layout)), name_(std::move(name)), id_(NextDeviceId()) {}

// Linear scan in the order the controls were added; the first match wins, and an unknown path
// gives nullptr.
InputControl* InputDevice::TryGetControl(std::string_view path) const {
    for (const auto& c : controls_)
        if (NamesEqual(c->path(), path)) return c.get();
    return nullptr;
}

void InputDevice::SetAdded(bool added) {
    added_ = added;
}

// Pending is cleared as well; otherwise input fed before the reset would reappear at the next
// latch.
void InputDevice::ResetState() {
    for (auto& c : controls_) c->current_ = c->previous_ = c->pending_ = {};
    updatedThisFrame_ = false;
}

// Pending is kept, not cleared, so a fed value holds until something else is fed. After Press, the
// first latch gives previous 0 and current 1 (pressed this frame); the second gives 1 and 1 (only
// held). Absent devices latch too, but do not report an update.
void InputDevice::Latch() {
    updatedThisFrame_ = false;
    for (auto& c : controls_) {
        // Derived controls and aliases are computed from their parent on each read, so there is
        // nothing to latch.
        if (c->parent_) continue;
        c->previous_ = c->current_;
        c->current_ = c->pending_;
        if (added_ && c->current_ != c->previous_) updatedThisFrame_ = true;
    }
}

// Each control is allocated on its own, so the references returned here, and the pointers devices
// and children keep, stay valid when the vector grows.
InputControl& InputDevice::AddControl(std::string path, ControlKind kind) {
    controls_.push_back(std::make_unique<InputControl>(*this, std::move(path), kind));
    return *controls_.back();
}

// The children follow the stick under its path, as in "dpad/up". x and y are axes that can go
// negative; the four directions are buttons running from 0 upwards.
InputControl& InputDevice::AddStick(std::string path) {
    InputControl& stick = AddControl(path, ControlKind::Vector2);
    using P = InputControl::Part;
    constexpr std::pair<const char*, P> parts[] = {{"x", P::X},       {"y", P::Y},       {"up", P::Up},
                                                   {"down", P::Down}, {"left", P::Left}, {"right", P::Right}};
    for (auto [name, part] : parts) {
        InputControl& c = AddControl(path + "/" + name,
                                     part == P::X || part == P::Y ? ControlKind::Axis : ControlKind::Button);
        c.parent_ = &stick;
        c.part_ = part;
    }
    return stick;
}

// The target must have no parent itself: writes go up one level only, and Latch skips controls
// that have a parent. The position flag is copied so that the alias of a pointer position never
// counts as pressed either.
InputControl& InputDevice::AddAlias(std::string path, InputControl& target) {
    InputControl& c = AddControl(std::move(path), target.kind());
    c.parent_ = &target;
    c.position_ = target.position_;
    return c;
}

// The flag keeps a pointer at, say, (400, 300) from counting as pressed because of its large
// length.
InputControl& InputDevice::AddPosition(std::string path) {
    InputControl& c = AddControl(std::move(path), ControlKind::Vector2);
    c.position_ = true;
    return c;
}

// ---- keyboard

namespace {
// Indexed by Key, so the order must match the enum: "digit0" is entry 26, as Key::Digit0 is. A new
// key needs its name at the same position.
constexpr std::array<std::string_view, static_cast<int>(Key::Count)> kKeyNames = {
    "a",         "b",         "c",          "d",        "e",         "f",       "g",        "h",
    "i",         "j",         "k",          "l",        "m",         "n",       "o",        "p",
    "q",         "r",         "s",          "t",        "u",         "v",       "w",        "x",
    "y",         "z",         "digit0",     "digit1",   "digit2",    "digit3",  "digit4",   "digit5",
    "digit6",    "digit7",    "digit8",     "digit9",   "space",     "enter",   "escape",   "tab",
    "backspace", "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "upArrow",
    "downArrow", "leftArrow", "rightArrow",
};
}  // namespace

// Key::Count is not a key and would index past the end.
std::string_view KeyName(Key key) {
    return kKeyNames[static_cast<int>(key)];
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (NamesEqual(kKeyNames[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

// Keys are created in table order, so keys_[i] is the control of the Key with value i.
Keyboard::Keyboard() : InputDevice("Keyboard", "Keyboard") {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        keys_[i] = &AddControl(std::string(kKeyNames[i]), ControlKind::Button);
}

bool Keyboard::anyKeyPressed() const {
    return std::any_of(std::begin(keys_), std::end(keys_),
                       [](const InputControl* k) { return k->isPressed(); });
}

// Asks each key separately, so a new press is reported even while another key is already held.
bool Keyboard::anyKeyWasPressedThisFrame() const {
    return std::any_of(std::begin(keys_), std::end(keys_),
                       [](const InputControl* k) { return k->wasPressedThisFrame(); });
}

// ---- gamepad, mouse, touchscreen, pen

Gamepad::Gamepad() : InputDevice("Gamepad", "Gamepad") {
    leftStick_ = &AddStick("leftStick");
    rightStick_ = &AddStick("rightStick");
    dpad_ = &AddStick("dpad");
    // The order must match the indices used by buttonSouth() to buttonNorth().
    const char* faces[] = {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth"};
    for (int i = 0; i < 4; ++i) buttons_[i] = &AddControl(faces[i], ControlKind::Button);
    // No pointers are kept for these four; they are reached by path only.
    for (const char* b : {"leftShoulder", "rightShoulder", "leftStickPress", "rightStickPress"})
        AddControl(b, ControlKind::Button);
    start_ = &AddControl("start", ControlKind::Button);
    select_ = &AddControl("select", ControlKind::Button);
    leftTrigger_ = &AddControl("leftTrigger", ControlKind::Axis);
    rightTrigger_ = &AddControl("rightTrigger", ControlKind::Axis);
}

Mouse::Mouse() : InputDevice("Mouse", "Mouse") {
    position_ = &AddPosition("position");
    left_ = &AddControl("leftButton", ControlKind::Button);
    right_ = &AddControl("rightButton", ControlKind::Button);
    middle_ = &AddControl("middleButton", ControlKind::Button);
    scroll_ = &AddStick("scroll");
}

// The touch0 controls hold the state. The two screen-level controls are aliases, so feeding
// press() also changes "touch0/press".
Touchscreen::Touchscreen() : InputDevice("Touchscreen", "Touchscreen") {
    InputControl& touchPosition = AddPosition("touch0/position");
    InputControl& touchPress = AddControl("touch0/press", ControlKind::Button);
    position_ = &AddAlias("position", touchPosition);
    press_ = &AddAlias("press", touchPress);
}

Pen::Pen() : InputDevice("Pen", "Pen") {
    position_ = &AddPosition("position");
    tip_ = &AddControl("tip", ControlKind::Button);
}

// ---- layouts

namespace InputSystem {
// The two input slots of the frame: the devices latch, then what depends on them updates.
void Latch();
void UpdateActions();
}  // namespace InputSystem

namespace {

// The entries view the path strings inside the controls, so the device must outlive the returned
// list.
std::vector<LayoutControl> LayoutOf(const InputDevice& d) {
    std::vector<LayoutControl> out;
    for (const auto& c : d.allControls()) out.push_back({c->path(), c->kind()});
    return out;
}

// Owns the devices, the pointers to them and the layouts that view their paths, so all share one
// lifetime.
struct System {
    Keyboard keyboard;
    Gamepad gamepad;
    Mouse mouse;
    Touchscreen touchscreen;
    Pen pen;
    std::vector<InputDevice*> all{&keyboard, &gamepad, &mouse, &touchscreen, &pen};
    std::map<std::string, std::vector<LayoutControl>, std::less<>> layouts;

    System() {
        for (InputDevice* d : all) layouts[d->layout()] = LayoutOf(*d);
        layouts["Joystick"] = {{"stick", ControlKind::Vector2},      {"stick/x", ControlKind::Axis},
                               {"stick/y", ControlKind::Axis},       {"stick/up", ControlKind::Button},
                               {"stick/down", ControlKind::Button},  {"stick/left", ControlKind::Button},
                               {"stick/right", ControlKind::Button}, {"trigger", ControlKind::Button}};
        layouts["XRController"] = {{"devicePosition", ControlKind::Vector3},
                                   {"deviceRotation", ControlKind::Quaternion},
                                   {"trigger", ControlKind::Axis}};
        // The devices latch before anything of the frame reads them.
        Engine::Register(FrameSlot::InputLatch, [] { InputSystem::Latch(); });
        Engine::Register(FrameSlot::InputActions, [] { InputSystem::UpdateActions(); });
        ResetRegistry::Add(ResetStage::Stores, [] { InputSystem::Reset(); });
    }
};

// Built on first use, which is also when the frame and reset hooks get registered. The hooks call
// back into Sys(), so they must not run while the constructor is still running.
System& Sys() {
    static System s;
    return s;
}

}  // namespace

// Scans instead of using the map's own lookup, because the map orders names by exact case. The
// pointer refers to the stored list, not a copy.
const std::vector<LayoutControl>* FindLayout(std::string_view layout) {
    auto& layouts = Sys().layouts;
    for (const auto& [name, controls] : layouts)
        if (NamesEqual(name, layout)) return &controls;
    return nullptr;
}

// Presence can change at run time, so ask again rather than keep the pointer; the object itself
// lives on while absent.
Keyboard* Keyboard::current() {
    return Sys().keyboard.added() ? &Sys().keyboard : nullptr;
}
Gamepad* Gamepad::current() {
    return Sys().gamepad.added() ? &Sys().gamepad : nullptr;
}
Mouse* Mouse::current() {
    return Sys().mouse.added() ? &Sys().mouse : nullptr;
}
Touchscreen* Touchscreen::current() {
    return Sys().touchscreen.added() ? &Sys().touchscreen : nullptr;
}
Pen* Pen::current() {
    return Sys().pen.added() ? &Sys().pen : nullptr;
}

namespace InputSystem {

const std::vector<InputDevice*>& devices() {
    return Sys().all;
}

InputDevice* FindDevice(std::string_view layout) {
    for (InputDevice* d : Sys().all)
        if (d->added() && NamesEqual(d->layout(), layout)) return d;
    return nullptr;
}

// Splits at the first slash: "gamepad/leftStick/up" becomes "gamepad" and "leftStick/up". Unlike
// FindDevice it does not check presence, so a control of an absent device is found and reads at
// rest.
InputControl* FindControl(std::string_view devicePath) {
    const auto slash = devicePath.find('/');
    if (slash == std::string_view::npos) return nullptr;
    for (InputDevice* d : Sys().all)
        if (NamesEqual(d->layout(), devicePath.substr(0, slash)))
            return d->TryGetControl(devicePath.substr(slash + 1));
    return nullptr;
}

// Changes the flag only. Stored control values stay, and show again once the device is present.
void SetDevicePresent(InputDevice& device, bool present) {
    device.SetAdded(present);
}

void Latch() {
    for (InputDevice* d : Sys().all) d->Latch();
}

// Player inputs go first, so a switch of the device in use is settled before the action maps read
// their controls.
void UpdateActions() {
    detail::UpdatePlayerInputs();
    detail::UpdateEnabledActionMaps();
}

// Calling this in a frame that also runs the slots latches twice; the second latch makes previous
// equal current and loses the "this frame" changes.
void Update() {
    Latch();
    UpdateActions();
}

// Also brings back devices that were marked absent.
void Reset() {
    detail::ResetInputUsers();
    for (InputDevice* d : Sys().all) {
        d->SetAdded(true);
        d->ResetState();
    }
}

}  // namespace InputSystem

}  // namespace engine
