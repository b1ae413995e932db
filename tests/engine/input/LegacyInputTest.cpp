/*
 * Checks the older polling interface, LegacyInput, against the same fed devices that the device
 * classes read. Input is fed to the keyboard, mouse or gamepad, Frame() latches it, and the static
 * queries are then compared with the expected values. Axes merge keys and the left stick into one
 * number.
 */
#include <gtest/gtest.h>

#include "engine/input/LegacyInput.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

class LegacyInputTest : public EngineTest {};

TEST_F(LegacyInputTest, AxesFromKeysAndTheLeftStick) {
    struct Case {
        std::vector<Key> keys;
        Vector2 stick;
        float horizontal, vertical;
    };
    // Opposite keys cancel to 0. Small stick values such as 0.1 and -0.15 read as 0, while 0.5 and
    // -0.3 pass unchanged. A key beats the stick on its own axis only: S with the stick at (0.5,
    // 0.3) gives vertical -1, not -0.7, and horizontal stays 0.5.
    const Case cases[] = {
        {{Key::D}, {}, 1, 0},
        {{Key::LeftArrow}, {}, -1, 0},
        {{Key::A, Key::D}, {}, 0, 0},
        {{Key::W, Key::DownArrow}, {}, 0, 0},
        {{Key::UpArrow}, {}, 0, 1},
        {{}, {0.1f, -0.15f}, 0, 0},
        {{}, {0.5f, -0.3f}, 0.5f, -0.3f},
        {{Key::S}, {0.5f, 0.3f}, 0.5f, -1},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) Keyboard::current()->key(k).Press();
        Gamepad::current()->leftStick().SetVector2(c.stick);
        Frame();
        EXPECT_FLOAT_EQ(LegacyInput::GetAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(LegacyInput::GetAxisRaw("Vertical"), c.vertical);
        // Only queued here: the release is latched by the next case's Frame(), together with that
        // case's presses.
        for (Key k : c.keys) Keyboard::current()->key(k).Release();
    }
    EXPECT_EQ(LegacyInput::GetAxis("Mouse X"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "input axis \"Mouse X\" is not set up"));
}

TEST_F(LegacyInputTest, KeysAndMouseButtonsThisFrame) {
    Frame();
    EXPECT_FALSE(LegacyInput::anyKeyDown());
    Mouse::current()->rightButton().Press();
    Frame();
    EXPECT_TRUE(LegacyInput::anyKeyDown());
    EXPECT_TRUE(LegacyInput::GetMouseButtonDown(1));
    EXPECT_FALSE(LegacyInput::GetMouseButtonDown(0));
    // A button number the mouse does not have reads as not pressed.
    EXPECT_FALSE(LegacyInput::GetMouseButtonDown(7));
    Frame();
    EXPECT_FALSE(LegacyInput::anyKeyDown());
    EXPECT_TRUE(LegacyInput::anyKey());
    Gamepad::current()->buttonNorth().Press();
    Keyboard::current()->key(Key::Escape).Press();
    Frame();
    EXPECT_TRUE(LegacyInput::GetKeyDown(Key::Escape));
    EXPECT_TRUE(LegacyInput::GetKey(Key::Escape));
    Keyboard::current()->key(Key::Escape).Release();
    Frame();
    EXPECT_TRUE(LegacyInput::GetKeyUp(Key::Escape));
    InputSystem::SetDevicePresent(*Keyboard::current(), false);
    EXPECT_FALSE(LegacyInput::GetKey(Key::Escape));
}

}  // namespace
