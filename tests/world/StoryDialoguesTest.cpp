#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ai/DialogueTree.h"
#include "engine/ai/DialogueTreeOwner.h"
#include "engine/assets/AssetRegistry.h"
#include "game/world/StoryDialogues.h"
#include "tests/world/SpeakingPlayer.h"

using namespace engine;
using namespace game;

namespace {

// Every dialogue file of the game reads, so a typo in one fails here rather than in the level.
TEST(DialogueFiles, EveryDialogueFileReads) {
    LogCapture log;
    const std::filesystem::path folder = std::filesystem::path(Assets::Root()) / "Dialogue";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_TRUE(DialogueTree::LoadFile(entry.path().string())) << entry.path();
    }
    // A minimum count keeps the loop above from passing on an empty folder, where it would check
    // nothing.
    EXPECT_GE(files, 3);
    for (const char* address :
         {StoryDialogues::kOpeningTree, StoryDialogues::kFirstSwitchTree, StoryDialogues::kEndingTree})
        EXPECT_TRUE(DialogueTree::Load(address)) << address;
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

class StoryTest : public worldtest::SpeakingWorldTest {
protected:
    // The events are static, so one subscription serves both runs of a test; the fixture is the
    // listeners' owner.
    StoryTest() {
        DialogueTreeOwner::onDialogueStarted.Add(
            *this, [this](DialogueTreeOwner& d) { rec.Add(Name(d) + " started"); });
        DialogueTreeOwner::onDialogueFinished.Add(
            *this, [this](DialogueTreeOwner& d) { rec.Add(Name(d) + " finished"); });
    }
    void Level() {
        Run([&](Scene& s) {
            UseSpeechLine();
            story = StoryDialogues::Build(s, *gm, {10, 0, 0});
        });
    }
    std::string Name(const DialogueTreeOwner& d) const {
        if (&d == story.openingDialogue) return "opening";
        if (&d == story.prompt->dt.Get()) return "first switch";
        if (&d == story.endDialogue) return "ending";
        return "another";
    }
    // Steps frames until `done` holds, for at most 20 s.
    template <class F>
    void Until(F done) {
        // 64 frames make one second, so the limit is 64 * 20 = 1280 frames. A failed ASSERT leaves
        // only Until, so the calling test still carries on after a timeout.
        for (int i = 0; i < 64 * 20 && !done(); ++i) Frame();
        ASSERT_TRUE(done());
    }

    StoryDialogues story;
};

// Walking into the opening starts the opening dialogue and the player's lines; their end brings the
// first-switch prompt, and the first switch its dialogue. The next run starts with none of it.
TEST_F(StoryTest, TheOpeningLeadsToThePromptAndTheFirstSwitchToItsDialogue) {
    Level();
    ASSERT_EQ(gm->usefulAssets.endDialogue.Get(), story.endDialogue);
    ASSERT_TRUE(story.endDialogue->graph());
    Frame();
    EXPECT_FALSE(story.prompt->gameObject().activeSelf());

    PlacePlayer({10, 0, 0});
    EXPECT_FALSE(story.opening->gameObject().activeSelf());
    Until([&] { return story.prompt->gameObject().activeSelf(); });
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"opening started", "opening finished"}));
    EXPECT_EQ(speaker->shown(), story.opening->msg);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: 神秘的声音: 醒醒……你终于醒了。"));

    Frame();
    EXPECT_EQ(speaker->shown().back(), story.prompt->waitDialogues.front());
    rec.Clear();
    SwitchTo(false);
    EXPECT_FALSE(story.prompt->gameObject().activeSelf());
    Until([&] { return rec.Events().size() == 2; });
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"first switch started", "first switch finished"}));
    EXPECT_EQ(speaker->shown().back(), WaitFirstBrightnessSwitch::kSwitchedLine);

    rec.Clear();
    Level();
    // Checked before a frame has run: the stored state has to switch the opening off during the
    // start-up itself.
    EXPECT_FALSE(story.opening->gameObject().activeSelf());
    Frame();
    PlacePlayer({10, 0, 0});
    // 320 frames, or five seconds, give a wrongly started dialogue time to show up. Until is no
    // help here, since there is no event to wait for.
    Frames(64 * 5);
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_FALSE(story.prompt->gameObject().activeSelf());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// A run that ends once the opening has started (its trigger used), or once the prompt waits, brings the
// prompt back in the next run: on its second frame, after the day/night state's start event, which it
// would otherwise take for the first switch. Once the first switch is made it never comes back.
class StoryResumeTest : public StoryTest {
protected:
    void EndARunThenComeBack(bool waited) {
        Level();
        Frame();
        PlacePlayer({10, 0, 0});
        if (waited) Until([&] { return story.prompt->gameObject().activeSelf(); });
        EXPECT_EQ(story.prompt->gameObject().activeSelf(), waited);

        Level();
        Frame();
        EXPECT_FALSE(story.prompt->gameObject().activeSelf()) << "not on the first frame";
        Frame();
        ASSERT_TRUE(story.prompt->gameObject().activeSelf());
        Frame();
        EXPECT_EQ(speaker->shown().back(), story.prompt->waitDialogues.front());
        SwitchTo(false);
        EXPECT_FALSE(story.prompt->gameObject().activeSelf());
        Until([&] { return speaker->shown().back() == WaitFirstBrightnessSwitch::kSwitchedLine; });

        Level();
        Frames(64);
        EXPECT_FALSE(story.prompt->gameObject().activeSelf()) << "the first switch is made";
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
};

TEST_F(StoryResumeTest, ARunEndedDuringTheOpening) {
    EndARunThenComeBack(false);
}

TEST_F(StoryResumeTest, ARunEndedWithThePromptWaiting) {
    EndARunThenComeBack(true);
}

}  // namespace
