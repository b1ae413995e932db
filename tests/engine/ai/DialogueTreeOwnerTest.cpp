/*
 * Runs dialogues through their owner component and compares the order of events with an expected
 * transcript. The owner raises static events for each line and choice; the fixture's listeners
 * note them in `rec` and keep a copy of the request, and answering that copy moves the dialogue
 * on. A request can be answered inside its event, on a later frame, or by nobody, in which case
 * the owner logs it and goes on by itself. Listeners must be added before a dialogue starts, or
 * its first events are missed.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Owner = DialogueTreeOwner;

// The gate: "Halt!", then a choice of 3 s: "Let me pass." ends with "The gate opens."; "Say again?"
// jumps back to the choice; "I leave." (the last option) goes on with "Farewell." and the end.
const std::string kGate = std::string(AI_TEST_DATA) + "/Dialogue/gate.json";

class DialogueTreeOwnerTest : public EngineTest {
protected:
    void SetUp() override {
        LoadScene();
        gate = &scene().CreateObject("Gate").AddComponent<Owner>();
        gate->SetGraph(DialogueTree::LoadFile(kGate));
    }

    // Listens to the lifecycle events, recording them.
    void ListenToLifecycle() {
        // The events are static and shared by all owners, so they outlive the test; TearDown has
        // to clear them.
        Owner::onDialogueStarted.Add(*this, [this](Owner&) { rec.Add("started"); });
        Owner::onDialoguePaused.Add(*this, [this](Owner&) { rec.Add("paused"); });
        Owner::onDialogueFinished.Add(*this, [this](Owner&) { rec.Add("finished"); });
    }
    // Answers as an overlay does, keeping each request. With `answerAtOnce`, lines are continued and
    // choices take the next of `answers` inside the request's event.
    void Listen() {
        ListenToLifecycle();
        Owner::onSubtitlesRequest.Add(*this, [this](const SubtitlesRequestInfo& info) {
            rec.Add(info.actor.name.empty() ? info.statement.text
                                            : info.actor.name + ": " + info.statement.text);
            // The copy is kept before the request is answered, so that this older request cannot
            // overwrite a newer one the answer may lead to.
            line = info;
            if (answerAtOnce) info.Continue();
        });
        Owner::onMultipleChoiceRequest.Add(*this, [this](const MultipleChoiceRequestInfo& info) {
            rec.Add("choice");
            choice = info;
            // With no answers left the choice simply stays waiting, which ends a scripted run
            // without an error.
            if (answerAtOnce && !answers.empty()) {
                const int answer = answers.front();
                // Removed before answering, so that a choice which follows from this answer finds
                // the next one in front.
                answers.pop_front();
                info.SelectOption(answer);
            }
        });
    }
    // The callback's flag tells a dialogue that reached its end (true, "done") from one that was
    // stopped or never started (false, "stopped").
    std::function<void(bool)> Done() {
        return [this](bool completed) { rec.Add(completed ? "done" : "stopped"); };
    }

    // Dialogues still running end with the scene after the test: their events find no listener.
    void TearDown() override {
        Owner::onDialogueStarted.Clear();
        Owner::onDialoguePaused.Clear();
        Owner::onDialogueFinished.Clear();
        Owner::onSubtitlesRequest.Clear();
        Owner::onMultipleChoiceRequest.Clear();
    }

    Owner* gate = nullptr;
    bool answerAtOnce = false;
    std::deque<int> answers;
    // The latest request of each kind. It stays set after it was answered, so having a value does
    // not mean that something is waiting.
    std::optional<SubtitlesRequestInfo> line;
    std::optional<MultipleChoiceRequestInfo> choice;
};

TEST_F(DialogueTreeOwnerTest, FollowsTheChosenWayToItsEnd) {
    struct Case {
        std::deque<int> answers;
        std::vector<std::string> transcript;
    };
    // Answers are option indices from 0. With {1, 1, 0} "Say again?" is taken twice, so the choice
    // is asked three times before the gate opens.
    const std::vector<Case> cases = {
        {{0}, {"started", "Guard: Halt!", "choice", "The gate opens.", "finished", "done"}},
        {{2}, {"started", "Guard: Halt!", "choice", "Hero: Farewell.", "finished", "done"}},
        {{1, 1, 0},
         {"started", "Guard: Halt!", "choice", "choice", "choice", "The gate opens.", "finished", "done"}},
    };
    Listen();
    for (const Case& c : cases) {
        rec.Clear();
        gate->StartDialogue(*this, Done());
        // Answered on later frames, one at a time.
        answers = c.answers;
        // The limit makes a stuck dialogue fail instead of hanging the test. The longest way needs
        // 5 passes: two lines and three choices.
        for (int i = 0; i < 20 && gate->isRunning(); ++i) {
            Frame();
            // The last event tells which kind of request waits now, and so which of the two copies
            // to answer.
            if (rec.Events().back() == "choice") {
                choice->SelectOption(answers.front());
                answers.pop_front();
            } else {
                line->Continue();
            }
        }
        EXPECT_THAT(rec.Events(), ElementsAreArray(c.transcript));
    }

    // The same ways, answered inside the requests' events.
    answerAtOnce = true;
    for (const Case& c : cases) {
        rec.Clear();
        // Set before the start this time, because the whole dialogue runs to its end inside
        // StartDialogue, without a single frame.
        answers = c.answers;
        gate->StartDialogue(*this, Done());
        EXPECT_THAT(rec.Events(), ElementsAreArray(c.transcript));
    }
}

TEST_F(DialogueTreeOwnerTest, RequestsCarryTheActorTheVoiceAndTheChoiceSettings) {
    auto portrait = std::make_shared<Sprite>();
    // The address that the tree file gives as the guard's portrait.
    Assets::Register("Sprites/guard", portrait);
    SceneObject& guard = scene().CreateObject("Guard");
    // Binds the actor's name in the tree to an object in the scene. "Hero" is left unbound for the
    // check further down.
    gate->SetActor("Guard", &guard.transform());
    Listen();

    gate->StartDialogue();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->dialogue, gate);
    EXPECT_EQ(line->statement.text, "Halt!");
    EXPECT_EQ(line->statement.voice, "Voice/halt");
    // A missing clip costs only a warning: the line is still requested and can be continued.
    EXPECT_EQ(line->voiceClip, nullptr) << "no clip registered at the address";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no voice clip at \"Voice/halt\""));
    EXPECT_EQ(line->actor.name, "Guard");
    EXPECT_EQ(line->actor.portrait, portrait);
    EXPECT_EQ(line->actor.transform, &guard.transform());

    line->Continue();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->dialogue, gate);
    ASSERT_EQ(choice->options.size(), 3u);
    EXPECT_EQ(choice->options[2].text, "I leave.");
    EXPECT_EQ(choice->availableTime, 3.0f);
    EXPECT_TRUE(choice->showLastStatement);

    // The next line is requested within this call, so `line` already holds the hero's without a
    // frame in between.
    choice->SelectOption(2);
    EXPECT_EQ(line->actor.name, "Hero");
    EXPECT_EQ(line->actor.portrait, nullptr);
    EXPECT_FALSE(line->actor.transform) << "an actor that the owner binds to no object";
    line->Continue();
    EXPECT_FALSE(gate->isRunning());

    auto clip = std::make_shared<AudioClip>("halt", 1.5f);
    // Registered after the first run and found by the second, so a missing clip is not remembered
    // from one run to the next.
    Assets::Register("Voice/halt", clip);
    gate->StartDialogue();
    EXPECT_EQ(line->voiceClip, clip);
}

TEST_F(DialogueTreeOwnerTest, OnlyTheFirstAnswerToTheWaitingRequestCounts) {
    Listen();
    gate->StartDialogue(*this, Done());
    // A copy, because `line` is replaced by later requests. The test needs the old one to answer
    // it twice.
    const SubtitlesRequestInfo halt = *line;
    halt.Continue();
    ASSERT_EQ(rec.Events().back(), "choice");
    halt.Continue();
    EXPECT_EQ(rec.Events().back(), "choice") << "a second continue does nothing";

    const MultipleChoiceRequestInfo first = *choice;
    // Just outside the valid range of 0 to 2 on either side. Both are logged as errors and use up
    // nothing, so the same request can still be answered.
    first.SelectOption(3);
    first.SelectOption(-1);
    EXPECT_EQ(log.Count(LogLevel::Error, "there is no option"), 2u);
    EXPECT_EQ(rec.Events().back(), "choice") << "the choice still waits";
    Frames(3);
    first.SelectOption(1);  // jumps back to the choice
    ASSERT_EQ(rec.Events().size(), 4u);
    // The same node is waiting again, but under a new request. An answer belongs to the request it
    // came with, not to the node.
    first.SelectOption(0);
    EXPECT_EQ(rec.Events().size(), 4u) << "an answer to the earlier choice";
    choice->SelectOption(0);
    EXPECT_EQ(rec.Events().back(), "The gate opens.");

    const SubtitlesRequestInfo opens = *line;
    gate->Stop();
    // After Stop the copy is dead: nothing follows the "finished" and "stopped" that Stop itself
    // brought.
    opens.Continue();
    EXPECT_THAT(rec.Events(), ElementsAre("started", "Guard: Halt!", "choice", "choice", "The gate opens.",
                                          "finished", "stopped"));
}

TEST_F(DialogueTreeOwnerTest, PauseDropsThePendingRequestAndResumeAsksAgain) {
    Listen();
    // Without a running dialogue, both calls do nothing and raise no event.
    gate->Pause();
    gate->Resume();
    EXPECT_TRUE(rec.Events().empty()) << "no dialogue runs";

    gate->StartDialogue(*this, Done());
    const SubtitlesRequestInfo before = *line;
    gate->Pause();
    EXPECT_TRUE(gate->isPaused());
    // Pausing has dropped this request, so the answer is lost rather than saved up for later.
    before.Continue();
    Frames(3);
    gate->Resume();
    // Resume has asked the line again as a new request, and the copy from before the pause does
    // not answer it.
    before.Continue();
    EXPECT_THAT(rec.Events(), ElementsAre("started", "Guard: Halt!", "paused", "Guard: Halt!"));

    line->Continue();
    gate->Pause();
    // A second pause is ignored: the transcript shows only one "paused" for this pair.
    gate->Pause();
    gate->Resume();
    choice->SelectOption(2);
    line->Continue();
    EXPECT_THAT(rec.Events(), ElementsAre("started", "Guard: Halt!", "paused", "Guard: Halt!", "choice",
                                          "paused", "choice", "Hero: Farewell.", "finished", "done"));
}

TEST_F(DialogueTreeOwnerTest, WithNobodyToAnswerLinesAreLoggedAndGoOnNextFrameEvenWhilePaused) {
    // Only the lifecycle events have listeners here, so the owner finds nobody for its lines and
    // choices and logs them instead.
    ListenToLifecycle();
    // Going on by itself counts frames, not scaled time, so a scale of 0 must not hold it up.
    // Pause, in contrast, does.
    Time::SetTimeScale(0);
    gate->StartDialogue(*this, Done());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: Guard: Halt!"));
    gate->Pause();
    Frames(3);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "dialogue: choice"));
    gate->Resume();
    EXPECT_EQ(log.Count(LogLevel::Info, "dialogue: Guard: Halt!"), 2u);

    // Each frame takes one step: the line gives way to the choice, the choice takes its last
    // option, and the final line ends. That last line still waits for a frame of its own, so the
    // dialogue is running until the third.
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             R"(dialogue: choice "Let me pass." "Say again?" "I leave.", takes "I leave.")"));
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: Hero: Farewell."));
    EXPECT_TRUE(gate->isRunning());
    Frame();
    EXPECT_THAT(rec.Events(), ElementsAre("started", "paused", "finished", "done"));
}

TEST_F(DialogueTreeOwnerTest, BelongsToItsComponentNotToItsObjectsActiveState) {
    gate->StartDialogue(*this, Done());
    // An inactive object does not halt the dialogue; the runs below also start and go on while it
    // is inactive.
    gate->gameObject().SetActive(false);
    Frames(3);
    EXPECT_THAT(rec.Events(), ElementsAre("done")) << "headless, the way takes three frames";

    Listen();
    rec.Clear();
    SceneObject& caller = scene().CreateObject("Caller");
    // The first argument owns the callback. Destroying the caller drops only the callback, and the
    // dialogue still runs to "finished".
    gate->StartDialogue(caller, [this](bool) { rec.Add("caller told"); });
    scene().Destroy(caller);
    line->Continue();
    choice->SelectOption(0);
    line->Continue();
    EXPECT_THAT(rec.Events(), ElementsAre("started", "Guard: Halt!", "choice", "The gate opens.", "finished"))
        << "a callback whose owner died is dropped";

    rec.Clear();
    gate->StartDialogue(*this, Done());
    const SubtitlesRequestInfo halt = *line;
    // Destroying the owner's object ends the dialogue like Stop, callback included. The kept copy
    // may still be answered afterwards, to no effect.
    scene().Destroy(gate->gameObject());
    halt.Continue();
    Frames(2);
    EXPECT_THAT(rec.Events(), ElementsAre("started", "Guard: Halt!", "finished", "stopped"));
}

TEST_F(DialogueTreeOwnerTest, RefusedStartsStillCallBack) {
    Listen();
    gate->SetGraph(nullptr);
    EXPECT_TRUE(gate->graph()) << "a refused tree is not taken";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a refused dialogue tree is not taken"));

    Owner& empty = scene().CreateObject("Nobody").AddComponent<Owner>();
    // A start without a tree is answered at once with false and raises no "started" or "finished".
    empty.StartDialogue(*this, Done());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Dialogue of \"Nobody\" has no dialogue tree to start"));
    EXPECT_THAT(rec.Events(), ElementsAre("stopped"));

    rec.Clear();
    gate->StartDialogue();
    // The "stopped" belongs to this second call alone. The dialogue already running keeps its
    // request and goes on.
    gate->StartDialogue(*this, Done());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "runs already"));
    EXPECT_THAT(rec.Events(), ElementsAre("started", "Guard: Halt!", "stopped"));
    EXPECT_TRUE(gate->isRunning());

    // A finished callback may start the dialogue again.
    gate->Stop();
    rec.Clear();
    // The owner must count as not running by the time it calls back, or this start would be
    // refused. The inner start passes no callback, so the restart happens just once.
    gate->StartDialogue(*this, [this](bool) { gate->StartDialogue(); });
    gate->Stop();
    EXPECT_THAT(rec.Events(), ElementsAre("started", "Guard: Halt!", "finished", "started", "Guard: Halt!"));
    EXPECT_TRUE(gate->isRunning());
}

// Continuing inside the event must not nest one line's handling in the previous one's: 20000 lines
// would then need as many levels of calls.
TEST_F(DialogueTreeOwnerTest, LinesAnsweredInsideTheirRequestsDoNotGrowTheStack) {
    constexpr int kLines = 20000;
    // An endless loop is allowed here because it passes through a line. A loop made only of jumps
    // is refused when the tree is read.
    gate->SetGraph(DialogueTree::Parse(
        R"({"nodes": [{"id": "again", "type": "Say", "text": "x"}, {"type": "Jump", "to": "again"}]})",
        "loop"));
    int lines = 0;
    Owner::onSubtitlesRequest.Add(*this, [&lines](const SubtitlesRequestInfo& info) {
        // The last line is left unanswered on purpose; otherwise StartDialogue would never return.
        if (++lines < kLines) info.Continue();
    });
    gate->StartDialogue();
    EXPECT_EQ(lines, kLines);
    EXPECT_TRUE(gate->isRunning()) << "waits on the last line, which nobody answered";
}

}  // namespace
