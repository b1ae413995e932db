/*
 * Checks how a PlayerInput picks a control scheme, pairs devices with its user and limits its
 * actions to that scheme. Make() builds a scene with one player on a small JSON asset; the tests
 * then use devices, step a frame and look at the scheme, the paired devices and the Jump action.
 * Scheme changes also reach the fixture through InputUser::onChange(), which records them in order
 * in rec.
 */
#include <gtest/gtest.h>

#include "engine/input/PlayerInput.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

// The order of the schemes matters: with the gamepad absent, both Keys and Pointer could be used,
// and Keys is taken because it comes first. Pointer has no binding in the map, so it can become
// current without giving Jump another trigger.
constexpr const char* kAsset = R"j({
  "name": "Test",
  "maps": [{"name": "Play", "actions": [{"name": "Jump", "type": "Button"}],
            "bindings": [{"path": "<Gamepad>/buttonSouth", "groups": "Pad", "action": "Jump"},
                         {"path": "<Keyboard>/space", "groups": "Keys", "action": "Jump"}]}],
  "controlSchemes": [
    {"name": "Pad", "bindingGroup": "Pad", "devices": [{"devicePath": "<Gamepad>"}]},
    {"name": "Keys", "bindingGroup": "Keys", "devices": [{"devicePath": "<Keyboard>"}]},
    {"name": "Pointer", "bindingGroup": "Pointer", "devices": [{"devicePath": "<Mouse>"}]}
  ]
})j";

class PlayerInputTest : public EngineTest {
protected:
    PlayerInputTest() {
        InputUser::onChange().Add(
            *this, [this](InputUser* user, InputUserChange change, InputDevice* device) {
                // The device is null when no device use caused the change, as with the scheme
                // chosen at the start; that is recorded as "none".
                if (change == InputUserChange::ControlSchemeChanged)
                    rec.Add(user->controlScheme()->name + " by " + (device ? device->layout() : "none"));
            });
    }
    // onChange() is static and its handler captures this fixture, so the handler must be gone
    // before the next test.
    ~PlayerInputTest() override { InputUser::onChange().Clear(); }

    PlayerInput& Make(const std::function<void(PlayerInput&)>& setup = {}) {
        PlayerInput* p = nullptr;
        LoadScene([&](Scene& s) {
            p = &s.CreateObject("Player").AddComponent<PlayerInput>();
            p->actions = InputActionAsset::FromJson(kAsset);
            // Runs while the scene is still being built and after the asset is set, so a test can
            // change the player's settings before the scene is loaded.
            if (setup) setup(*p);
        });
        return *p;
    }
};

TEST_F(PlayerInputTest, StartsOnTheFirstUsableSchemeAndFollowsTheDeviceInUse) {
    InputSystem::SetDevicePresent(*Gamepad::current(), false);
    PlayerInput& player = Make();
    int controlsChanged = 0;
    player.onControlsChanged.Add(*this, [&](PlayerInput&) { ++controlsChanged; });
    EXPECT_EQ(player.currentControlScheme(), "Keys") << "the gamepad is absent";
    // current() gives no gamepad while it is absent, so the device is taken from the list instead;
    // this relies on the gamepad being at index 1.
    InputSystem::SetDevicePresent(*InputSystem::devices()[1], true);

    InputAction* jump = player.actions->FindAction("Jump");
    Gamepad::current()->buttonSouth().Press();
    Frame();
    EXPECT_EQ(player.currentControlScheme(), "Pad");
    EXPECT_TRUE(jump->WasPressedThisFrame()) << "the press that switches the scheme counts";
    ASSERT_EQ(player.user().pairedDevices().size(), 1u);
    EXPECT_EQ(player.user().pairedDevices()[0], Gamepad::current());

    Gamepad::current()->buttonSouth().Release();
    Frame();
    EXPECT_EQ(player.currentControlScheme(), "Pad") << "a paired device keeps the scheme";
    Touchscreen::current()->press().Press();
    Frame();
    EXPECT_EQ(player.currentControlScheme(), "Pad") << "no scheme names the touchscreen";
    Mouse::current()->position().SetVector2({3, 4});
    Frame();
    EXPECT_EQ(player.currentControlScheme(), "Pointer");
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"Keys by none", "Pad by Gamepad", "Pointer by Mouse"}));
    // The handler was added after Make() and so missed the start on Keys: rec holds three changes,
    // this counter two.
    EXPECT_EQ(controlsChanged, 2);
}

TEST_F(PlayerInputTest, TheSchemeMasksTheOtherDevicesAndCanBeFixed) {
    PlayerInput& player = Make([](PlayerInput& p) {
        p.defaultControlScheme = "Keys";
        p.neverAutoSwitchControlSchemes = true;
    });
    InputAction* jump = player.actions->FindAction("Jump");
    Gamepad::current()->buttonSouth().Press();
    Frame();
    EXPECT_EQ(player.currentControlScheme(), "Keys");
    EXPECT_FALSE(jump->IsPressed()) << "the gamepad is not the player's";
    Keyboard::current()->spaceKey().Press();
    Frame();
    EXPECT_TRUE(jump->WasPressedThisFrame());
    // neverAutoSwitchControlSchemes holds back only switches caused by device use. An explicit
    // call still works, and an unknown scheme name is refused with false.
    EXPECT_TRUE(player.SwitchCurrentControlScheme("Pointer"));
    EXPECT_FALSE(player.SwitchCurrentControlScheme("Wheel"));

    player.gameObject().SetActive(false);
    EXPECT_FALSE(jump->enabled());
    EXPECT_EQ(player.currentControlScheme(), "");
}

}  // namespace
