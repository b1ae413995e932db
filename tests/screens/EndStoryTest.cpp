// The ending screen as its builder makes it: the music stops, the game pauses, the ending dialogue
// follows the animation on real time, the overlay's lines switch the state under it, and the closing
// dialogue leads to it.
#include <gtest/gtest.h>

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/time/Time.h"
#include "game/screens/DialogueOverlay.h"
#include "game/screens/EndStory.h"
#include "game/screens/PanelTemplates.h"
#include "game/world/SceneSetup.h"
#include "tests/ui/UiGameFixture.h"

using namespace uigame;
using game::EndStory;
using game::GameState;

namespace {

// The fixture has day and night music playing before a test starts, registers the ending's
// template and counts how often a dialogue on an object named "endDialogue" starts. Tests open the
// ending directly or by way of a closing dialogue, then step frames and read the audio, the
// dialogue and the game state. Only the first test builds the dialogue overlay; without it nothing
// types the lines, and dialogues finish within a few frames.
class EndStoryTest : public UiGameTest {
protected:
    void SetUp() override {
        UiGameTest::SetUp();
        SceneObject& setupObject = scene().CreateObject("SceneSetup");
        // Kept inactive until the clips and the manager's reference are set, because activation is
        // what starts the music.
        setupObject.SetActive(false);
        setup = &setupObject.AddComponent<game::SceneSetup>();
        for (auto* music : {&setup->dayBgm, &setup->nightBgm}) {
            // Long and looping, so the music cannot run out by itself and its silence later comes
            // from the ending.
            music->audioClip = std::make_shared<AudioClip>("music", 100.0f);
            music->loopType = game::AudioLoopType::Loop;
        }
        gm->sceneSetup = setup;
        setupObject.SetActive(true);  // both pieces of music play from here
        Register(game::EndStoryTemplate);
        DialogueTreeOwner::onDialogueStarted.Add(*this, [this](DialogueTreeOwner& d) {
            // Filtered by name because the event is shared by all dialogue owners, and the last
            // test runs two others.
            if (d.gameObject().name() == "endDialogue") ++endingStarts;
        });
    }

    // Registering again under the same address replaces the template from SetUp, provided it
    // happens before the panel is opened.
    void Register(void (*build)(SceneObject&)) {
        Assets::Register<Prototype>(UIManager::PanelAddress("EndStory"), Prototype::Make("EndStory", build));
    }
    bool EndStoryOpen() const {
        const auto names = manager->OpenPanelNames();
        return std::find(names.begin(), names.end(), "EndStory") != names.end();
    }

    game::SceneSetup* setup = nullptr;
    int endingStarts = 0;
};

TEST_F(EndStoryTest, TheEndingDialogueFollowsTheAnimationOnRealTimeAndTheScreenStaysUnderTheOverlaysLines) {
    game::BuildDialogueOverlay(canvas->transform());
    Frame();
    // Without music playing here, the later check that it has stopped would prove nothing.
    ASSERT_TRUE(setup->dayBgm.IsPlaying() && setup->nightBgm.IsPlaying());

    EndStory& ending = Open<EndStory>("EndStory");
    // Unscaled time, since the pause sets the time scale to 0 and scaled time would stand still.
    const double shownAt = Time::unscaledTime();
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(setup->dayBgm.IsPlaying() || setup->nightBgm.IsPlaying());
    EXPECT_TRUE(ending.animAudio.IsPlaying());
    EXPECT_FALSE(ending.zhizuoren->activeSelf()) << "the credits wait for the animation";

    while (!ending.endDialogue->isRunning() && Time::unscaledTime() < shownAt + 10) Frame();
    const double waited = Time::unscaledTime() - shownAt;
    EXPECT_GE(waited, game::kEndAnimLength);
    // The dialogue may start late by less than two frames, but never before the animation's full
    // length.
    EXPECT_LT(waited, game::kEndAnimLength + 2 * testsupport::kFrame);
    EXPECT_FALSE(ending.animAudio.IsPlaying());
    EXPECT_TRUE(ending.endTalkAudio.IsPlaying());

    // Each line pauses the game; the dialogue's end sets Gaming although the ending is on screen.
    bool pausedDuringLines = false;
    // The 60 s limit counts from the show, animation included, and keeps a stuck dialogue from
    // hanging the test.
    while (ending.endDialogue->isRunning() && Time::unscaledTime() < shownAt + 60) {
        Frame();
        // The dialogue is asked again after the frame, so a pause seen on the frame it ended does
        // not count.
        pausedDuringLines |= ending.endDialogue->isRunning() && gm->currentGameState == GameState::Pause;
    }
    EXPECT_FALSE(ending.endDialogue->isRunning());
    EXPECT_TRUE(pausedDuringLines);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "谢谢你，旅人。"));
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    Seconds(1);
    EXPECT_TRUE(EndStoryOpen()) << "the ending stays on screen";
    EXPECT_EQ(endingStarts, 1);
}

TEST_F(EndStoryTest, WithoutAnEndingClipTheTalkAndTheDialogueStartAtOnce) {
    // The only clip is "Other", so there is no ending animation to wait for. Its 4 s must not be
    // used as the wait either: the dialogue has to be running as soon as the panel is open.
    Register([](SceneObject& root) {
        game::EndStoryTemplate(root);
        auto other = std::make_shared<AnimatorController>();
        other->animationClips = {{"Other", 4.0f}};
        root.GetComponent<EndStory>()->anim->runtimeAnimatorController = other;
    });
    EndStory& ending = Open<EndStory>("EndStory");
    EXPECT_TRUE(ending.endDialogue->isRunning());
    EXPECT_TRUE(ending.endTalkAudio.IsPlaying());
    EXPECT_FALSE(ending.animAudio.IsPlaying());
}

TEST_F(EndStoryTest, OnlyTheClosingDialogueReachingItsEndOpensTheEnding) {
    // Called before `usefulAssets.endDialogue` is set below, so which dialogue is the closing one
    // has to be looked up when a dialogue ends, not here.
    game::ShowEndStoryAfterClosingDialogue(*gm);
    // Both owners run the same tree, so only the owner can tell the closing dialogue from the
    // other.
    const auto tree = DialogueTree::Parse(R"({"nodes": [{"type": "Say", "text": "火种!"}]})", "test");
    auto& closing = scene().CreateObject("Closing").AddComponent<DialogueTreeOwner>();
    auto& other = scene().CreateObject("Other").AddComponent<DialogueTreeOwner>();
    closing.SetGraph(tree);
    other.SetGraph(tree);
    gm->usefulAssets.endDialogue = &closing;

    other.StartDialogue();
    Frames(5);
    ASSERT_FALSE(other.isRunning());
    EXPECT_FALSE(EndStoryOpen());

    closing.StartDialogue();
    Frames(5);
    ASSERT_FALSE(closing.isRunning());
    EXPECT_TRUE(EndStoryOpen());
    // Long enough for the ending's own dialogue to finish as well, which must not open the ending
    // anew: the count stays at 1.
    Seconds(game::kEndAnimLength + 10);  // the ending's own dialogue runs and ends
    EXPECT_EQ(endingStarts, 1);
    EXPECT_TRUE(EndStoryOpen());
}

}  // namespace
