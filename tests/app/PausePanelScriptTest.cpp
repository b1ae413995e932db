// The demo level's pause panel driven by the input script: opened from the main screen, a developer
// command typed into its command line and run by its button, as a touch and a keyboard would, lands in
// the summary's bag.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/DemoLevel.h"
#include "app/InputScript.h"
#include "app/Program.h"
#include "app/UIScriptVerbs.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/save/SaveManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;
using app::InputScript;

namespace {

class PausePanelScriptTest : public EngineTest {
protected:
    PausePanelScriptTest() {
        app::RegisterScenes();
        app::RegisterScriptVerbs();
        EXPECT_TRUE(SceneManager::LoadNow(app::kMainSceneIndex));
        Frames(2);  // the start step, then the equipment templates
    }
    // Runs the script's lines to `until` seconds, a frame of 1/64 s at a time, as the program does.
    void Run(InputScript& script, double until) {
        for (; time < until; time += kFrame) {
            script.ApplyUntil(time + kFrame);
            app::FeedScriptedPointer();
            Frame();
        }
    }
    static std::map<std::string, std::string> Summary() {
        std::map<std::string, std::string> values;
        for (const auto& [key, value] : app::Summary(0)) values[key] = value;
        return values;
    }
    double time = 0;
};

TEST_F(PausePanelScriptTest, ACommandTypedAndRunFromTheScriptFillsTheBagAndResumesPlay) {
    std::string error;
    auto script = InputScript::Parse(
        "at 0.2 click MainUI/PausePanel\n"
        "at 0.5 type PausePanel/cheatInput 给10 兽骨\n"
        "at 1.0 click PausePanel/cheatButton\n"
        "at 2.0 click MainUI/PausePanel\n"
        "at 2.5 type PausePanel/cheatInput 资源\n"
        "at 3.0 click PausePanel/cheatButton\n",
        error);
    ASSERT_TRUE(script) << error;

    Run(*script, 0.9);
    EXPECT_EQ(Summary()["state"], "Pause");
    EXPECT_EQ(Summary()["panels"], "MainUI,PausePanel");
    Run(*script, 1.5);
    EXPECT_EQ(Summary()["state"], "Gaming");
    EXPECT_EQ(Summary()["panels"], "MainUI");
    EXPECT_EQ(Summary()["bag"], "旧卫衣:1,旧木刀:1,旧戒指:1,兽骨:10");

    // The level's materials, a hundred of each, the bones on top of the ten.
    Run(*script, 3.5);
    EXPECT_EQ(Summary()["state"], "Gaming");
    EXPECT_EQ(Summary()["bag"], "旧卫衣:1,旧木刀:1,旧戒指:1,兽骨:110,日光石:100,月光石:100");
}

}  // namespace
