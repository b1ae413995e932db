/*
 * Answers polling queries for axes, keys and mouse buttons from the current keyboard, gamepad and
 * mouse. It keeps no state: every call looks the device up again and reads latched values, so
 * answers change only with a latch or a device's presence. An absent device contributes 0 or
 * false.
 */
#include "engine/input/LegacyInput.h"

#include <cmath>
#include <string>

#include "engine/platform/Log.h"

namespace engine::LegacyInput {
namespace {

constexpr float kStickDeadZone = 0.19f;

// Each side is combined with "or" before subtracting: a with the left arrow gives -1, not -2, and
// a with d gives 0.
float KeyAxis(Key negative1, Key negative2, Key positive1, Key positive2) {
    const Keyboard* kb = Keyboard::current();
    if (!kb) return 0;
    const bool neg = kb->key(negative1).isPressed() || kb->key(negative2).isPressed();
    const bool pos = kb->key(positive1).isPressed() || kb->key(positive2).isPressed();
    return static_cast<float>(pos) - static_cast<float>(neg);
}

float StickAxis(bool vertical) {
    const Gamepad* pad = Gamepad::current();
    if (!pad) return 0;
    const Vector2 v = pad->leftStick().ReadVector2();
    const float value = vertical ? v.y : v.x;
    return std::fabs(value) < kStickDeadZone ? 0.0f : value;
}

// Gives nullptr both for a missing mouse and for an unknown button, so callers need one check.
InputControl* MouseButton(int button) {
    Mouse* mouse = Mouse::current();
    if (!mouse) return nullptr;
    switch (button) {
        case 0:
            return &mouse->leftButton();
        case 1:
            return &mouse->rightButton();
        case 2:
            return &mouse->middleButton();
        default:
            return nullptr;
    }
}

// Covers the keyboard and three mouse buttons; gamepad buttons do not count. With down set it
// looks for new presses, otherwise for held ones.
bool AnyButton(bool down) {
    auto test = [down](const InputControl& c) { return down ? c.wasPressedThisFrame() : c.isPressed(); };
    if (const Keyboard* kb = Keyboard::current())
        if (down ? kb->anyKeyWasPressedThisFrame() : kb->anyKeyPressed()) return true;
    for (int b = 0; b < 3; ++b)
        if (const InputControl* c = MouseButton(b); c && test(*c)) return true;
    return false;
}

// which selects the query: 0 held, 1 pressed this frame, anything else released this frame.
bool KeyState(Key key, int which) {
    const Keyboard* kb = Keyboard::current();
    if (!kb) return false;
    const InputControl& c = kb->key(key);
    return which == 0 ? c.isPressed() : which == 1 ? c.wasPressedThisFrame() : c.wasReleasedThisFrame();
}

bool MouseState(int button, int which) {
    const InputControl* c = MouseButton(button);
    if (!c) return false;
    return which == 0 ? c->isPressed() : which == 1 ? c->wasPressedThisFrame() : c->wasReleasedThisFrame();
}

}  // namespace

// Axis names must match exactly, including case, unlike control names.
float GetAxisRaw(std::string_view axisName) {
    float keys = 0, stick = 0;
    if (axisName == "Horizontal") {
        keys = KeyAxis(Key::A, Key::LeftArrow, Key::D, Key::RightArrow);
        stick = StickAxis(false);
    } else if (axisName == "Vertical") {
        keys = KeyAxis(Key::S, Key::DownArrow, Key::W, Key::UpArrow);
        stick = StickAxis(true);
    } else {
        Log::Error("input axis \"" + std::string(axisName) + "\" is not set up");
        return 0;
    }
    // Compares by size and keeps the sign: keys 0 and stick -0.4 give -0.4. On a tie the keys win,
    // so keys -1 against stick 1 give -1.
    return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

float GetAxis(std::string_view axisName) {
    return GetAxisRaw(axisName);
}

bool anyKey() {
    return AnyButton(false);
}
bool anyKeyDown() {
    return AnyButton(true);
}

bool GetKey(Key key) {
    return KeyState(key, 0);
}
bool GetKeyDown(Key key) {
    return KeyState(key, 1);
}
bool GetKeyUp(Key key) {
    return KeyState(key, 2);
}

bool GetMouseButton(int button) {
    return MouseState(button, 0);
}
bool GetMouseButtonDown(int button) {
    return MouseState(button, 1);
}
bool GetMouseButtonUp(int button) {
    return MouseState(button, 2);
}

}  // namespace engine::LegacyInput
