// The demo level's main screen through the real start-up: the head-up display opened by the start
// of play, the on-screen controls with the dash cool-down, and the day/night button with its setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/DemoLevel.h"
#include "app/InputScript.h"
#include "app/Program.h"
#include "app/UIScriptVerbs.h"
#include "engine/input/InputDevice.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/save/SaveManager.h"
#include "game/save/SettingData.h"
#include "game/screens/InputPanel.h"
#include "game/screens/MainUI.h"
#include "game/ui/UIManager.h"
#include "game/world/SceneSetup.h"
#include "tests/support/TestWorld.h"

using namespace game;

namespace {

// Drives the main screen by scripted clicks and raw touches, then reads the state of its widgets
// and of the game. The constructor loads the level and fetches the two objects under test, the
// display and the on-screen controls. Run plays a short input script against the frame clock,
// while Touch sets the touchscreen directly and leaves the stepping of frames to its caller. The
// script verbs must be registered before a script is parsed, which the constructor sees to.
class DemoScreenTest : public testsupport::EngineTest {
protected:
    DemoScreenTest() {
        app::RegisterScenes();
        app::RegisterScriptVerbs();
        EXPECT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
        Frames(2);  // the start of play, then the display's template
        hud = UIManager::instance()->GetUIPanel<MainUI>("MainUI");
        // The cast yields null if the panel is of another type; tests that use either pointer
        // assert it first, as the constructor cannot stop them.
        controls = dynamic_cast<InputPanel*>(GM::ins->inputPanel.Get());
    }
    // Script times count from the start of each call, so a later script can again begin at 0. The
    // input due by the end of a frame is applied and fed to the pointer before that frame runs, so
    // the frame sees it. A parse error ends only this function, and the calling test carries on
    // with a failure recorded.
    void Run(const std::string& text, double seconds) {
        std::string error;
        auto script = app::InputScript::Parse(text, error);
        ASSERT_TRUE(script) << error;
        for (double t = 0; t < seconds; t += testsupport::kFrame) {
            script->ApplyUntil(t + testsupport::kFrame);
            app::FeedScriptedPointer();
            Frame();
        }
    }
    // A touch held on (or lifted from) the middle of `widget`.
    static void Touch(const engine::SceneObject& widget, bool down) {
        const engine::Vector3 c = widget.GetComponent<engine::ui::RectTransform>()->WorldCenter();
        engine::Touchscreen& screen = *engine::Touchscreen::current();
        // The position is set before the press, so the touch begins on the widget and not where
        // the last one ended.
        screen.position().SetVector2({c.x, c.y});
        if (down)
            screen.press().Press();
        else
            screen.press().Release();
    }

    MainUI* hud = nullptr;
    InputPanel* controls = nullptr;
};

TEST_F(DemoScreenTest, PlayStartsWithTheDisplayAndTheControlsWhichHideWhilePaused) {
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(hud->IsOpen());
    EXPECT_TRUE(controls->gameObject().activeSelf());
    GM::ins->ChangeGameState(GameState::Pause);
    // Read with no frame in between: the controls must follow the state within the call that
    // changes it.
    EXPECT_FALSE(controls->gameObject().activeSelf());
    GM::ins->ChangeGameState(GameState::Gaming);
    EXPECT_TRUE(controls->gameObject().activeSelf());
}

TEST_F(DemoScreenTest, TheRushButtonDashesAndItsCoolDownCountsDownToReady) {
    ASSERT_NE(controls, nullptr);
    const engine::SceneObject& button = controls->transform().Find("rushButton")->gameObject();
    const engine::ui::Image& cd = *controls->rushCd;
    EXPECT_EQ(cd.fillAmount(), 0) << "ready";
    Touch(button, true);
    std::vector<float> fills;
    for (int i = 0; i < 80; ++i) {  // 1.25 s: the dash (0.25 s) and its cool-down (0.6 s)
        Frame();
        // The touch is held for five frames (i = 0 to 4) and lifted before the sixth, well before
        // the loop ends.
        if (i == 4) Touch(button, false);
        fills.push_back(cd.fillAmount());
    }
    const auto full = std::find(fills.begin(), fills.end(), 1.0f);
    ASSERT_NE(full, fills.end()) << "the dash fills the cool-down";
    // The search starts at the full reading, so a partial fill before it does not count as the
    // countdown.
    const auto counting = std::find_if(full, fills.end(), [](float f) { return f > 0 && f < 1; });
    ASSERT_NE(counting, fills.end()) << "the cool-down counts down after the dash";
    // Equal neighbours pass, so 0.9, 0.5, 0, 0 is accepted, while any rise, such as a second dash
    // refilling the image, fails.
    EXPECT_TRUE(std::is_sorted(counting, fills.end(), std::greater<>())) << "it only goes down";
    EXPECT_EQ(fills.back(), 0) << "ready again";
}

TEST_F(DemoScreenTest, TheDayNightButtonShowsWithItsSettingAndSwitchesDayAndNight) {
    ASSERT_NE(hud, nullptr);
    auto settings = SettingData::Of(*GM::ins);
    ASSERT_TRUE(settings);
    EXPECT_FALSE(hud->dayNightButton->activeSelf()) << "off in the default settings";
    settings->dayNightButton = true;
    settings->ApplySetting();
    EXPECT_TRUE(hud->dayNightButton->activeSelf());

    SceneSetup& setup = *GM::ins->sceneSetup;
    ASSERT_FALSE(setup.isDay) << "the level starts by night";
    Run("at 0 click MainUI/dayNightButton\n", 1.5);
    EXPECT_TRUE(setup.isDay);
    Run("at 0 click MainUI/dayNightButton\n", 1.5);
    EXPECT_FALSE(setup.isDay);

    settings->dayNightButton = false;
    settings->ApplySetting();
    EXPECT_FALSE(hud->dayNightButton->activeSelf());
}

TEST_F(DemoScreenTest, EachOpenButtonOfTheDisplayOpensItsPanel) {
    const struct {
        const char* button;
        // Kept apart from the button's name because the two can differ, as in the last row.
        const char* panel;
    } cases[] = {{"PausePanel", "PausePanel"}, {"BagPanel", "BagPanel"}, {"EquipPanel", "EqiupPanel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Run(std::string("at 0 click MainUI/") + c.button + "\n", 1);
        const std::vector<std::string> open = UIManager::instance()->OpenPanelNames();
        // The whole list must match, so a panel left open by the previous round would fail here as
        // a third name.
        EXPECT_EQ(open, (std::vector<std::string>{"MainUI", c.panel}));
        // Escape closes the panel before the next round; the release lets the following press
        // count as a new one.
        Run("at 0 press keyboard/escape\nat 0.05 release keyboard/escape\n", 1);
    }
}

}  // namespace
