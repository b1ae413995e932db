// The demo level's interface driven by the input script: typing into the login panel, a click that
// opens a panel, "back" by the cancel key, the summary's open panels, and a PATH that names nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DemoLevel.h"
#include "app/InputScript.h"
#include "app/Program.h"
#include "app/UIScriptVerbs.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Cursor.h"
#include "game/core/GM.h"
#include "game/ui/EditorLoginReceiver.h"
#include "game/ui/UIManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;
using app::InputScript;

namespace {

// Stands in for the login service: takes the login and says so in the tip panel, as the service does
// after a restore.
class TipLogin : public game::EditorLoginReceiver {
public:
    std::vector<std::string> logins;
    void OnLoginSuccess(const json::Json& data) override {
        logins.push_back(data.dump());
        game::UIManager::instance()->ShowUIPanel("TextTipPanel", {std::string("下载成功")});
    }
};

class UIScriptTest : public EngineTest {
protected:
    void SetUp() override {
        app::RegisterScenes();
        app::RegisterScriptVerbs();
        ASSERT_TRUE(SceneManager::LoadNow(app::kMainSceneIndex));
        manager = game::UIManager::instance();
        ASSERT_NE(manager, nullptr);
        Frames(2);  // the start of play opens the head-up display, whose template arrives a frame later
    }
    // Runs the script's lines to `until` seconds, a frame of 1/64 s at a time, as the program does.
    void Run(InputScript& script, double until) {
        for (; time < until; time += kFrame) {
            script.ApplyUntil(time + kFrame);
            app::FeedScriptedPointer();
            Frame();
        }
    }
    std::string Panels() {
        for (const auto& [key, value] : app::Summary(0))
            if (key == "panels") return value;
        return "missing";
    }
    game::UIManager* manager = nullptr;
    double time = 0;
};

TEST_F(UIScriptTest, AScriptTypesIntoAPanelClicksAPanelOpenAndGoesBack) {
    EXPECT_TRUE(manager->playerInput->enabled());
    EXPECT_EQ(game::UIManager::currentInputDevice, game::UIManager::InputDeviceType::MouseOrTouch);
    EXPECT_EQ(Panels(), "MainUI");
    auto login = std::make_shared<TipLogin>();
    game::GM::ins->editorLogin = login;
    manager->ShowUIPanel("EditorLoginPanel");

    std::string error;
    auto script = InputScript::Parse(
        "at 0.5 type EditorLoginPanel/contentForTween/userIdInput 玩家 01\n"
        "at 1.0 click EditorLoginPanel/contentForTween/loginButton\n",
        error);
    ASSERT_TRUE(script) << error;
    Run(*script, 0.9);
    EXPECT_EQ(Panels(), "MainUI,EditorLoginPanel");
    Run(*script, 1.2);
    EXPECT_EQ(login->logins, std::vector<std::string>{R"({"userId":"玩家 01"})"});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "tip: 下载成功"));
    EXPECT_EQ(Panels(), "MainUI,TextTipPanel") << "the login panel closed; the click opened the tip";

    // A focus panel goes back on the cancel key, as the scene's input setup makes it.
    manager->ShowUIPanel("EditorLoginPanel");
    Run(*script, 1.5);
    EXPECT_EQ(Panels(), "MainUI,TextTipPanel,EditorLoginPanel");
    script = InputScript::Parse("at 1.6 press keyboard/escape\nat 1.7 release keyboard/escape\n", error);
    ASSERT_TRUE(script) << error;
    Run(*script, 2.0);
    EXPECT_EQ(Panels(), "MainUI,TextTipPanel") << "the display does not go back";
    Run(*script, 3.5);
    EXPECT_EQ(Panels(), "MainUI") << "the tip has gone after its two seconds";
}

TEST_F(UIScriptTest, APathThatNamesNothingOpenStopsTheScriptAtItsLine) {
    manager->ShowUIPanel("EditorLoginPanel");
    std::string error;
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"at 0 click PausePanel/cheatButton",
         "click: \"PausePanel/cheatButton\" names nothing open (open panels: MainUI, EditorLoginPanel; no "
         "open "
         "panel or object under a canvas is named \"PausePanel\"; under the canvases: CanvasRoot, "},
        {"at 0 click MainUI/nothing",
         "click: \"MainUI/nothing\" names nothing open (open panels: MainUI, EditorLoginPanel; deepest "
         "shown: "
         "\"MainUI\", whose children are hpBarParent, damageScreenAnim, dayNightButton (hidden), "
         "PausePanel, "},
        {"at 0 click EditorLoginPanel/contentForTween/nothing/deeper",
         "deepest shown: \"EditorLoginPanel/contentForTween\", whose children are title, userIdInput, "
         "loginButton)"},
        // The overlay is under the canvas, not a panel; between choices it shows no options.
        {"at 0 click DialogueOverlay/optionsGroup/option0",
         "deepest shown: \"DialogueOverlay\", whose children"},
        {"at 0 type EditorLoginPanel/contentForTween/loginButton abc", "is not an input field"},
    };
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = InputScript::Parse(c.line, error);
        ASSERT_TRUE(script) << error;
        try {
            script->ApplyUntil(1);
            ADD_FAILURE() << "not stopped";
        } catch (const InputScript::Stopped& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("line 1: ")) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(InputScript::Parse("at 0 type", error));
    EXPECT_NE(error.find("type: needs a PATH"), std::string::npos) << error;
    EXPECT_FALSE(InputScript::Parse("at 0 click", error));
}

}  // namespace
