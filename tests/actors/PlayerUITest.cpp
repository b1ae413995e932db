/*
 * Drives the queue of spoken player lines one frame at a time. Calls to `ShowPlayerDialogue`
 * either show a line, queue it or drop it, and `Frames` moves the scaled time that ends one line
 * and starts the next. Results are read back through two channels: the info log, which gives the
 * lines that were really shown, and `rec`, which gives the order in which completion callbacks
 * ran.
 */
#include <gtest/gtest.h>

#include "game/actors/ShowPlayerDialogue.h"
#include "tests/actors/PlayerFixture.h"

using namespace game;
using engine::LogLevel;
using playertest::PlayerTest;
using Texts = std::vector<std::string>;

namespace {

// Each line shows for the clip's 0.5 s of scaled time: 32 frames.
class SpeechTest : public PlayerTest {
protected:
    SpeechTest() { StartedPlayer(); }
    // The lines shown so far, in order.
    Texts Said() const {
        Texts out;
        // `rfind` with position 0 matches at the start only, so a line that merely contains "say:
        // " is left out; `substr(5)` then cuts those five characters.
        for (const std::string& line : log.Texts(LogLevel::Info))
            if (line.rfind("say: ", 0) == 0) out.push_back(line.substr(5));
        return out;
    }
    // The text is captured by value because the callback can run many frames after the argument is
    // gone.
    engine::OwnedFn<void()> Note(std::string what) {
        return {*this, [this, what] { rec.Add(what); }};
    }
};

TEST_F(SpeechTest, LinesFollowEachOtherAndAFullQueueDropsItsOldest) {
    ui->ShowPlayerDialogue("L0", false, -1, Note("done L0"));
    EXPECT_EQ(ui->playerDialogueText->text, "L0") << "shown at once while idle";
    // L0 is on screen and does not count toward the queue, so twelve more lines overflow the ten
    // places by two: L1 and L2 go, and their callbacks run inside these calls.
    for (int i = 1; i <= 12; ++i)
        ui->ShowPlayerDialogue("L" + std::to_string(i), false, -1, Note("done L" + std::to_string(i)));
    EXPECT_EQ(ui->Queue().size(), 10u);
    // The two oldest queued lines are dropped; whoever waits on them goes on.
    EXPECT_EQ(rec.Events(), (Texts{"done L1", "done L2"}));
    // One frame short of L0's 32; the next frame ends it and shows L3 without a gap.
    Frames(31);
    EXPECT_EQ(*ui->Showing(), "L0");
    Frame();
    EXPECT_EQ(*ui->Showing(), "L3");
    Frames(32 * 10);
    EXPECT_EQ(Said(), (Texts{"L0", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11", "L12"}));
    // Two callbacks from dropped lines and eleven from shown ones (L0 and L3 to L12): no line
    // loses its callback or runs it twice.
    EXPECT_EQ(rec.Events().size(), 13u);
    EXPECT_FALSE(ui->Showing());
    EXPECT_EQ(ui->playerDialogueText->text, "L12") << "the text stays";
}

TEST_F(SpeechTest, AClearingLineReplacesWhatIsShownAtOnce) {
    ui->ShowPlayerDialogue("L0", false, -1, Note("done L0"));
    ui->ShowPlayerDialogue("L1", false, -1, Note("done L1"));
    Frames(10);
    // Clearing ends the shown line first and the queued one after it, both callbacks running
    // before the call returns. X then gets its full 32 frames, whatever L0 had used.
    ui->ShowPlayerDialogue("X", true, -1, Note("done X"));
    EXPECT_EQ(*ui->Showing(), "X");
    EXPECT_EQ(ui->playerDialogueText->text, "X");
    EXPECT_EQ(rec.Events(), (Texts{"done L0", "done L1"}));
    Frames(32);
    EXPECT_EQ(rec.Events(), (Texts{"done L0", "done L1", "done X"}));
    EXPECT_EQ(Said(), (Texts{"L0", "X"}));

    // A callback that clears and speaks again is safe.
    ui->ShowPlayerDialogue("A", false, -1, {*this, [this] { ui->ShowPlayerDialogue("B", true, -1); }});
    // C waits behind A. When A ends, its callback clears the queue and shows B, so C must never
    // reach the log.
    ui->ShowPlayerDialogue("C", false, -1);
    Frames(32);
    EXPECT_EQ(*ui->Showing(), "B");
    Frames(32);
    EXPECT_EQ(Said(), (Texts{"L0", "X", "A", "B"}));
}

TEST_F(SpeechTest, ALineWithASuppressionTimeIsDroppedSoonAfterAnyOther) {
    // Scaled time since the start counts as since a line: nothing was said yet.
    ui->ShowPlayerDialogue("early", false, 2, Note("early"));
    // The callback of a suppressed line still runs, at once, so that a caller waiting on it is not
    // stuck.
    EXPECT_EQ(rec.Events(), (Texts{"early"}));
    EXPECT_FALSE(ui->Showing());
    Frames(64 * 2);
    struct Case {
        int framesAfter;
        float dontSayTime;
        bool said;
    };
    // At 64 frames a second, 127 frames are just under 2 s and 128 are exactly 2 s, which is
    // already enough. A time of -1 turns suppression off, even with no frame between the lines.
    const Case cases[] = {{127, 2, false}, {128, 2, true}, {0, -1, true}};
    for (const Case& c : cases) {
        ui->ShowPlayerDialogue("first", true, -1);
        Frames(c.framesAfter);
        log.Clear();
        ui->ShowPlayerDialogue("second", false, c.dontSayTime);
        // Longer than the 32 frames of one line, so a "second" queued behind "first" has had its
        // turn before the log is read.
        Frames(40);
        EXPECT_EQ(Said(), c.said ? Texts{"second"} : Texts{})
            << c.framesAfter << " frames, " << c.dontSayTime;
    }
}

TEST_F(SpeechTest, APauseHoldsTheLineAndTheQueue) {
    ui->ShowPlayerDialogue("L0", false, -1);
    ui->ShowPlayerDialogue("L1", false, -1);
    gm->ChangeGameState(GameState::Pause);
    // About three times the length of a line. After the pause L0 still needs all of its 32 frames,
    // since none were used before it.
    Frames(100);
    EXPECT_EQ(*ui->Showing(), "L0");
    gm->ChangeGameState(GameState::Gaming);
    Frames(32);
    EXPECT_EQ(*ui->Showing(), "L1");
}

TEST_F(SpeechTest, SceneLinesAreQueuedVerbatimInOrder) {
    auto& lines = scene().CreateObject("Lines").AddComponent<ShowPlayerDialogue>();
    lines.msg = {"打游戏的", "再来"};
    ui->ShowPlayerDialogue("first", false, -1);
    lines.Show();
    EXPECT_EQ(ui->Queue().size(), 2u);
    Frames(32 * 3);
    EXPECT_EQ(Said(), (Texts{"first", "打游戏的", "再来"}));
}

}  // namespace
