/*
 * Presses simulated keys and buttons, lets frames pass, and checks what the query methods of
 * InputManager answer; the last two tests check which haptics a controller and a button play.
 * SetUp puts a GM in the scene and only then calls Init on the manager, after which the GM's
 * OnUpdate has one listener. A press shows up in the queries once Frame() has run, so every check
 * follows that order. Haptics keeps a list of what was played, and the haptic tests compare the
 * whole list, including its order.
 */
#include <gtest/gtest.h>

#include "engine/input/InputDevice.h"
#include "engine/platform/Haptics.h"
#include "game/core/GM.h"
#include "game/input/DeviceShakeButton.h"
#include "game/input/InputManager.h"
#include "game/input/VibrationController.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;
using namespace game;

namespace {

class LegacyShimTest : public EngineTest {
protected:
    void SetUp() override {
        LoadScene([this](Scene& s) { gm = &s.CreateObject("GM").AddComponent<GM>(); });
        manager.Init();
    }
    GM* gm = nullptr;
    InputManager manager;
};

TEST_F(LegacyShimTest, InitJoinsTheFrameAndTheQueriesReadTheLegacyInput) {
    EXPECT_EQ(gm->OnUpdate.ListenerCount(), 1u);
    Keyboard::current()->key(Key::D).Press();
    Keyboard::current()->key(Key::DownArrow).Press();
    Frame();
    EXPECT_FLOAT_EQ(manager.GetHorizontal(), 1);
    EXPECT_FLOAT_EQ(manager.GetVertical(), -1);
    EXPECT_TRUE(manager.AnyKeyDown());
    // No new press comes before this frame and D and DownArrow are still held, so AnyKeyDown
    // answers for the frame a key goes down and not for the time it is held.
    Frame();
    EXPECT_FALSE(manager.AnyKeyDown());
    Gamepad::current()->buttonSouth().Press();
    Frame();
    EXPECT_FALSE(manager.AnyKeyDown()) << "a gamepad button is no key";
    Mouse::current()->middleButton().Press();
    Frame();
    EXPECT_TRUE(manager.AnyKeyDown());
}

TEST_F(LegacyShimTest, DialogueNextOnTheFrameSpaceOrTheLeftButtonGoesDown) {
    Keyboard::current()->spaceKey().Press();
    Frame();
    EXPECT_TRUE(manager.DialogueNext()) << "the mouse is untouched";
    Frame();
    EXPECT_FALSE(manager.DialogueNext()) << "holding Space";
    // Space is still held here, so a check that only watched for "either one held" turning true
    // would miss this press. Each input has to be tracked for its own press.
    Mouse::current()->leftButton().Press();
    Frame();
    EXPECT_TRUE(manager.DialogueNext());
    Frame();
    EXPECT_FALSE(manager.DialogueNext()) << "holding both";
    // Both inputs are released first, so the right button and Enter are the only new presses, and
    // neither of them advances the dialogue.
    Keyboard::current()->spaceKey().Release();
    Mouse::current()->leftButton().Release();
    Mouse::current()->rightButton().Press();
    Keyboard::current()->key(Key::Enter).Press();
    Frame();
    EXPECT_FALSE(manager.DialogueNext());
}

TEST_F(LegacyShimTest, VibrationImpactsOnlyWhenSwitchedOn) {
    VibrationController* vibration = nullptr;
    LoadScene(
        [&](Scene& s) { vibration = &s.CreateObject("Vibration").AddComponent<VibrationController>(); });
    EXPECT_EQ(VibrationController::instance(), vibration);
    // The switch is still at its default here, which is off, so the call leaves the list empty.
    vibration->Impact();
    EXPECT_TRUE(Haptics::Played().empty());
    vibration->vibrate = true;
    vibration->Impact();
    EXPECT_EQ(Haptics::Played(), std::vector<HapticType>{HapticType::LightImpact});
    scene().Destroy(vibration->gameObject());
    Frame();
    EXPECT_EQ(VibrationController::instance(), nullptr) << "a destroyed controller is not handed out";
}

TEST_F(LegacyShimTest, AShakeButtonPlaysItsKindWhenPressed) {
    DeviceShakeButton* plain = nullptr;
    DeviceShakeButton* heavy = nullptr;
    LoadScene([&](Scene& s) {
        plain = &s.CreateObject("Plain").AddComponent<DeviceShakeButton>();
        heavy = &s.CreateObject("Heavy").AddComponent<DeviceShakeButton>();
        heavy->hapticType = HapticType::HeavyImpact;
    });
    // The plain button keeps its default kind, which is Selection. Shake() called directly plays
    // the same kind as a pointer press, hence HeavyImpact twice at the end of the list.
    engine::ui::PointerEventData press;
    plain->OnPointerDown(press);
    heavy->OnPointerDown(press);
    heavy->Shake();
    EXPECT_EQ(Haptics::Played(), (std::vector<HapticType>{HapticType::Selection, HapticType::HeavyImpact,
                                                          HapticType::HeavyImpact}));
    EXPECT_EQ(static_cast<int>(HapticType::HeavyImpact), 6);
}

}  // namespace
