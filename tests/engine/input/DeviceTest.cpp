/*
 * Feeds input to device controls, steps frames and reads the controls back. Press, Release and
 * SetVector2 only queue a state; Frame() latches it, and the "this frame" queries compare the new
 * state with the one latched before it. A check of fed input therefore needs a Frame() between
 * feeding and reading. Devices are reached through current(), which gives null once the device has
 * been marked absent.
 */
#include <gtest/gtest.h>

#include "engine/input/InputDevice.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/ResetRegistry.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

class DeviceTest : public EngineTest {};

TEST_F(DeviceTest, FedStateShowsAfterTheLatchWithItsPreviousFrame) {
    Keyboard& kb = *Keyboard::current();
    kb.key(Key::J).Press();
    EXPECT_FALSE(kb.key(Key::J).isPressed()) << "feeding takes effect at the next latch";
    Frame();
    EXPECT_TRUE(kb.key(Key::J).isPressed());
    EXPECT_TRUE(kb.key(Key::J).wasPressedThisFrame());
    EXPECT_TRUE(kb.anyKeyWasPressedThisFrame());
    EXPECT_TRUE(kb.wasUpdatedThisFrame());
    Frame();
    EXPECT_TRUE(kb.key(Key::J).isPressed());
    EXPECT_FALSE(kb.key(Key::J).wasPressedThisFrame()) << "holding is not a new press";
    EXPECT_FALSE(kb.wasUpdatedThisFrame());
    kb.key(Key::J).Release();
    Frame();
    EXPECT_TRUE(kb.key(Key::J).wasReleasedThisFrame());
    EXPECT_FALSE(kb.anyKeyPressed());
}

TEST_F(DeviceTest, StickPartsDeriveFromTheStickAndDirectionsWriteThrough) {
    Gamepad& pad = *Gamepad::current();
    // A direction part reads its own side of the axis, cut off at zero: x = -0.6 gives left 0.6
    // and right 0, while the x part keeps its sign. The press point lies between 0.3 and 0.6, so
    // left counts as pressed and up does not.
    pad.leftStick().SetVector2({-0.6f, 0.3f});
    Frame();
    EXPECT_FLOAT_EQ(pad.TryGetControl("leftStick/left")->ReadFloat(), 0.6f);
    EXPECT_TRUE(pad.TryGetControl("leftstick/LEFT")->isPressed()) << "paths ignore case";
    EXPECT_FLOAT_EQ(pad.TryGetControl("leftStick/up")->ReadFloat(), 0.3f);
    EXPECT_FALSE(pad.TryGetControl("leftStick/up")->isPressed());
    EXPECT_FLOAT_EQ(pad.TryGetControl("leftStick/right")->ReadFloat(), 0.0f);
    EXPECT_FLOAT_EQ(pad.TryGetControl("leftStick/x")->ReadFloat(), -0.6f);

    // Pressing two d-pad directions gives the diagonal; letting one go keeps the other.
    pad.TryGetControl("dpad/up")->Press();
    pad.TryGetControl("dpad/right")->Press();
    Frame();
    // The diagonal stays (1, 1) and is not scaled to length 1.
    EXPECT_EQ(pad.dpad().ReadVector2(), Vector2(1, 1));
    pad.TryGetControl("dpad/up")->Release();
    Frame();
    EXPECT_EQ(pad.dpad().ReadVector2(), Vector2(1, 0));
    EXPECT_TRUE(pad.TryGetControl("dpad/up")->wasReleasedThisFrame());
}

TEST_F(DeviceTest, PathsAliasesAndAbsentDevices) {
    // Compares addresses: the path must lead to the very control that key() returns, not to a
    // copy.
    EXPECT_EQ(InputSystem::FindControl("keyboard/upArrow"), &Keyboard::current()->key(Key::UpArrow));
    EXPECT_EQ(InputSystem::FindControl("gamepad/nope"), nullptr);
    EXPECT_EQ(InputSystem::FindControl("joystick/stick"), nullptr) << "no joystick is driven here";
    ASSERT_NE(FindLayout("XRController"), nullptr);
    EXPECT_EQ(FindLayout("Steering"), nullptr);

    Touchscreen& touch = *Touchscreen::current();
    touch.press().Press();
    touch.position().SetVector2({100, 200});
    Frame();
    EXPECT_TRUE(touch.TryGetControl("touch0/press")->wasPressedThisFrame())
        << "the screen's press is touch 0";
    EXPECT_EQ(touch.TryGetControl("touch0/position")->ReadVector2(), Vector2(100, 200));
    EXPECT_FALSE(touch.position().isPressed()) << "a position is never a press";

    Keyboard& kb = *Keyboard::current();
    kb.spaceKey().Press();
    // The press is fed but not yet latched when the keyboard goes away, so the next latch must not
    // bring it up.
    InputSystem::SetDevicePresent(kb, false);
    Frame();
    EXPECT_EQ(Keyboard::current(), nullptr);
    EXPECT_FALSE(kb.spaceKey().isPressed()) << "an absent device reads at rest";
}

TEST_F(DeviceTest, AResetPutsDevicesAtRestAndForgetsHaptics) {
    Mouse::current()->leftButton().Press();
    Haptics::Play(HapticType::Warning);
    Frame();
    // Asserted before the reset, so that the checks after it cannot pass merely because nothing
    // was ever pressed or played.
    ASSERT_TRUE(Mouse::current()->leftButton().isPressed());
    ASSERT_EQ(Haptics::Played().size(), 1u);
    ResetRegistry::ResetAll();
    Frame();
    EXPECT_FALSE(Mouse::current()->leftButton().isPressed());
    EXPECT_TRUE(Haptics::Played().empty());
}

}  // namespace
