#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ai/DialogueTreeOwner.h"
#include "game/save/SaveManager.h"
#include "game/world/AndroidBirge.h"
#include "game/world/AndroidLocal.h"
#include "game/world/ScreenLightListioner.h"
#include "game/world/WaitFirstBrightnessSwitch.h"
#include "tests/world/WorldFixture.h"

using namespace engine;
using namespace game;
using worldtest::Line;

namespace {

using Prompt = WaitFirstBrightnessSwitch;

// A level whose brightness listener reads a scripted plugin, with the prompt inactive until the test
// activates it, as level data does once the level has started.
class PromptTest : public worldtest::WorldTest {
protected:
    void Level(bool enableChange) {
        AndroidLocal::Register({BrightnessMode::Script, "/nonexistent"});
        Run([&](Scene& s) {
            gm->androidBirge = std::make_shared<AndroidBirge>();
            gm->androidBirge->Init();
            Brightness(50);
            setup->enableChange = enableChange;
            s.CreateObject("Listener").AddComponent<ScreenLightListioner>().sceneSetup = setup;

            SceneObject& o = s.CreateObject(Prompt::kTypeName);
            o.SetActive(false);
            prompt = &o.AddComponent<Prompt>();
            auto& dialogue = o.AddComponent<DialogueTreeOwner>();
            dialogue.SetGraph(
                DialogueTree::Parse(R"({"nodes": [{"type": "Say", "text": "天亮了"}]})", "test"));
            prompt->dt = &dialogue;
        });
        setup->OnDayChangeEvent.Add(*this, [this] { rec.Add(setup->isDay ? "day" : "night"); });
        DialogueTreeOwner::onDialogueStarted.Add(*this, [this](DialogueTreeOwner& d) {
            rec.Add(&d == prompt->dt.Get() ? "dialogue" : "another dialogue");
        });
        Frame();
    }
    static void Brightness(int value) { ASSERT_TRUE(AndroidLocal::SetScriptedBrightness(value)); }
    void Activate() { prompt->gameObject().SetActive(true); }
    // Frames until the player says something new; -1 when nothing comes within `limit` frames.
    int FramesToNextLine(int limit = 2000) {
        const std::size_t said = speech->lines.size();
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (speech->lines.size() != said) return n;
        }
        return -1;
    }
    std::vector<std::string> Said() const {
        std::vector<std::string> out;
        for (const Line& line : speech->lines) out.push_back(line.msg);
        return out;
    }

    Prompt* prompt = nullptr;
};

// The first line comes on the first frame, each later one on the first frame in which more than 3 s of
// game time have gathered since the last; a pause holds the count, and the last line repeats.
TEST_F(PromptTest, LinesComeEveryThreeSecondsOfGameTime) {
    Level(true);
    Activate();
    EXPECT_EQ(FramesToNextLine(), 1);
    const int interval = 3 * 64 + 1;  // 3 s exactly is not more than 3 s
    EXPECT_EQ(FramesToNextLine(), interval);

    Frames(100);
    gm->ChangeGameState(GameState::Pause);
    EXPECT_EQ(FramesToNextLine(1000), -1);
    gm->ChangeGameState(GameState::Gaming);
    EXPECT_EQ(FramesToNextLine(), interval - 100);

    for (int i = 0; i < 9; ++i) EXPECT_EQ(FramesToNextLine(), interval);
    std::vector<std::string> expected = prompt->waitDialogues;
    expected.insert(expected.end(), 2, "切换吧让这个世界亮起来");
    EXPECT_EQ(Said(), expected);
    for (const Line& line : speech->lines) {
        EXPECT_FALSE(line.clearLast);
        EXPECT_EQ(line.dontSayTime, -1);
    }
    EXPECT_TRUE(rec.Events() == std::vector<std::string>{"day"}) << "the start state's event came before";
}

// The scene keeps switching off until the prompt runs; the first switch after that, to night here,
// ends it: the closing line, the object off, the dialogue half a second of real time later, and no
// more lines. Enabled twice, it still ends once.
TEST_F(PromptTest, TheFirstRealSwitchEndsThePrompt) {
    Level(false);
    Brightness(30);
    Frames(64);
    EXPECT_TRUE(setup->isDay) << "switching is off before the prompt";

    Activate();
    EXPECT_TRUE(setup->enableChange);
    prompt->gameObject().SetActive(false);
    Activate();
    EXPECT_EQ(FramesToNextLine(), 1);

    EXPECT_FALSE(prompt->IsSwitched());
    rec.Clear();
    Brightness(10);
    int toEvent = 0;
    while (rec.Events().empty() && toEvent < 64) {
        Frame();
        ++toEvent;
    }
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"night"});
    EXPECT_EQ(Said().back(), Prompt::kSwitchedLine);
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    // The first switch is stored at once, under the prompt's scene-object id.
    EXPECT_TRUE(prompt->IsSwitched());
    const auto stored = game::SaveManager::Load("MapSaveData", "data");
    EXPECT_EQ(stored["sceneItemSaveData"][std::string(Prompt::kTypeName) + "0_0"]["isOn"], true);

    Frames(30);
    EXPECT_EQ(rec.Events().size(), 1u) << "the dialogue waits half a second";
    Frames(4);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"night", "dialogue"}));

    Brightness(60);
    Frames(64 * 10);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"night", "dialogue", "day"}));
    EXPECT_EQ(speech->lines.size(), 2u) << "one urging line and one closing line";
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

}  // namespace
