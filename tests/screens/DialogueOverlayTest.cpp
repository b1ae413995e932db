#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GM.h"
#include "game/screens/DialogueOverlay.h"
#include "tests/support/game/GameTest.h"

using namespace engine;
using game::DialogueOverlay;
using game::GameState;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

using Shown = std::vector<std::pair<int, std::string>>;

// A scene with a bare game manager, the game's 1920 x 1080 interface fed by hand, the overlay as the
// builder makes it on the screen's canvas, and one dialogue owner. Frames are 1/64 s, so the default
// delays take whole frames: 0.05 s ends on the 4th frame, 0.1 s on the 7th, 0.5 s on the 32nd and
// 1.2 s on the 77th.
class DialogueOverlayTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080, false);
        StartRun({.steps = {game::StartupStep::OwnerFlags}, .interface = true});
        feed = gameUi.feed;
        overlay = &game::BuildDialogueOverlay(gameUi.screen->transform());
        speaker = &scene().CreateObject("Speaker").AddComponent<DialogueTreeOwner>();
        auto portrait = std::make_shared<Sprite>();
        portrait->name = "traveler";
        Assets::Register<Sprite>("Sprites/traveler", portrait);
        Assets::Register<AudioClip>("Voice/halt", std::make_shared<AudioClip>("halt", 0.5f));
        Frame();  // the manager's start: Gaming
    }

    // Starts `tree` on the speaker; frames count from here.
    void Start(const std::string& tree) {
        speaker->SetGraph(DialogueTree::Parse(tree, "test"));
        ASSERT_TRUE(speaker->graph());
        frame = 0;
        finishedAt.reset();
        speaker->StartDialogue(callbacks, [this](bool) { finishedAt = frame; });
    }
    void Step() {
        ++frame;  // before the frame, so that what happens in it reads its number
        Frame(frameSeconds);
    }
    // Steps until the dialogue ends (at most `limit` frames), recording each new text of the line.
    Shown TypeOut(int limit = 400) {
        Shown shown;
        std::string last = overlay->actorSpeech->text;
        while (!finishedAt && frame < limit) {
            Step();
            if (overlay->actorSpeech->text != last)
                shown.emplace_back(frame, last = overlay->actorSpeech->text);
        }
        return shown;
    }
    void StepTo(int target) {
        while (frame < target) Step();
    }
    // A click on the middle of `widget`, seen in the next frame.
    void TapOn(const Component& widget) {
        const Vector3 p = widget.gameObject().GetComponent<ui::RectTransform>()->WorldCenter();
        feed->Tap({p.x, p.y});
    }
    std::vector<ui::Button*> OptionButtons() const {
        std::vector<ui::Button*> buttons;
        for (const auto& [button, index] : *overlay->cachedButtons)
            if (button) buttons.push_back(button.Get());
        return buttons;
    }
    static bool Shows(const Component* widget) { return widget && widget->gameObject().activeSelf(); }

    ui::UIInputFeed* feed = nullptr;
    DialogueOverlay* overlay = nullptr;
    DialogueTreeOwner* speaker = nullptr;
    int frame = 0;
    float frameSeconds = testsupport::kFrame;
    std::optional<int> finishedAt;
    // Owns the finished callbacks: a dialogue still running ends with the scene, after this fixture.
    Trackable callbacks;
};

TEST_F(DialogueOverlayTest, TypesByCodePointWithLongerStopsAfterAsciiPunctuation) {
    overlay->typingSounds = {std::make_shared<AudioClip>("tick", 10.0f)};  // long: every tick still sounds
    // The full-width comma gets no extra stop; the ASCII comma and full stop do.
    Start(R"({"actors": [{"name": "旅人", "portrait": "Sprites/traveler"}],
              "nodes": [{"type": "Say", "actor": "旅人", "text": "天亮，走,好."}]})");
    EXPECT_TRUE(Shows(overlay->subtitlesGroup.Get()));
    EXPECT_EQ(overlay->actorName->text, "旅人");
    EXPECT_TRUE(Shows(overlay->actorPortrait.Get()));
    EXPECT_EQ(overlay->actorPortrait->sprite->name, "traveler");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: 旅人: 天亮，走,好."));

    EXPECT_THAT(TypeOut(), ElementsAre(Pair(4, "天"), Pair(8, "天亮"), Pair(12, "天亮，"),
                                       Pair(16, "天亮，走"), Pair(16 + 4 + 7, "天亮，走,"),
                                       Pair(31, "天亮，走,好"), Pair(31 + 4 + 32, "天亮，走,好.")));
    // The final delay, then one frame more before the dialogue goes on.
    EXPECT_EQ(finishedAt, 67 + 77 + 1);
    EXPECT_FALSE(Shows(overlay->subtitlesGroup.Get()));

    // A tick after every code point, and one more after each of the two stops.
    const AudioSource& ticks = overlay->localSource();
    EXPECT_EQ(ticks.OneShotCount(), 7u + 2u);
    EXPECT_GE(ticks.LastOneShotVolume(), 0.6f);
    EXPECT_LE(ticks.LastOneShotVolume(), 1.0f);
}

TEST_F(DialogueOverlayTest, ALineWhoseBoxIsHiddenWhileItTypesIsCutOffAndNeverGoesOn) {
    Start(R"({"actors": [{"name": "旅人"}], "nodes": [{"type": "Say", "actor": "旅人", "text": "天亮了"}]})");
    StepTo(4);
    EXPECT_EQ(overlay->actorSpeech->text, "天");
    overlay->subtitlesGroup->gameObject().SetActive(false);
    StepTo(300);
    // The code point whose delay was running when the box went still shows; no later one does.
    EXPECT_EQ(overlay->actorSpeech->text, "天亮") << "typing stopped with the box";
    EXPECT_FALSE(finishedAt) << "the dialogue does not go on past a line that was cut off";
}

// At 120 fps every delay is a whole number of frames (0.05 s 6, 0.1 s 12, 0.5 s 60, 1.2 s 144), and each
// wait ends on the frame its real-time total reaches it, not a frame later.
TEST_F(DialogueOverlayTest, TypingDelaysEndOnTheFrameTheyAreReachedAt120Fps) {
    frameSeconds = 1.0f / 120;
    Start(R"({"nodes": [{"type": "Say", "text": "天亮，走,好."}]})");
    EXPECT_THAT(TypeOut(600), ElementsAre(Pair(6, "天"), Pair(12, "天亮"), Pair(18, "天亮，"),
                                          Pair(24, "天亮，走"), Pair(24 + 6 + 12, "天亮，走,"),
                                          Pair(48, "天亮，走,好"), Pair(48 + 6 + 60, "天亮，走,好.")));
    EXPECT_EQ(finishedAt, 114 + 144 + 1);
}

TEST_F(DialogueOverlayTest, VoiceClipPlaysInsteadOfTyping) {
    SceneObject& guard = scene().CreateObject("Guard");
    AudioSource& guardVoice = guard.AddComponent<AudioSource>();
    struct Case {
        const char* what;
        bool onSpeaker;  // the speaker's object has an audio source
        bool skipOnInput;
        int tapAt;  // 0: no click
        int endsAt;
    };
    const Case cases[] = {
        {"on the speaker's own source", true, false, 0, 32 + 1},
        {"on the overlay's source, made when first needed", false, false, 0, 32 + 1},
        {"cut short by a click", false, true, 10, 10 + 1},
    };
    const std::string tree = R"({"actors": [{"name": "守卫"}],
        "nodes": [{"type": "Say", "actor": "守卫", "text": "站住!", "voice": "Voice/halt"}]})";
    EXPECT_FALSE(overlay->GetComponent<AudioSource>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        speaker->SetActor("守卫", c.onSpeaker ? &guard.transform() : nullptr);
        overlay->skipOnInput = c.skipOnInput;
        Start(tree);
        EXPECT_EQ(overlay->GetComponent<AudioSource>() != nullptr, !c.onSpeaker);
        AudioSource* voice = overlay->playSource.Get();
        ASSERT_TRUE(voice);
        EXPECT_EQ(voice == &guardVoice, c.onSpeaker);
        EXPECT_TRUE(voice->isPlaying());
        EXPECT_EQ(voice->clip->name, "halt");
        EXPECT_EQ(overlay->actorSpeech->text, "站住!");  // whole at once
        EXPECT_FALSE(Shows(overlay->actorPortrait.Get()));
        if (c.tapAt) {
            StepTo(c.tapAt - 1);
            TapOn(*overlay->subtitlesGroup);
            Step();
            EXPECT_FALSE(voice->isPlaying());
        }
        EXPECT_THAT(TypeOut(), ElementsAre());  // no typing, and no final delay
        EXPECT_EQ(finishedAt, c.endsAt);
    }
}

TEST_F(DialogueOverlayTest, ClicksSkipTheTypingAndEndTheWaitWhenAskedTo) {
    struct Case {
        bool skipOnInput, waitForInput;
        std::vector<int> taps;
        int wholeAt;                                   // the frame the whole line shows
        std::optional<std::pair<int, int>> indicator;  // shown from, hidden at
        int endsAt;
    };
    // A tap at frame 6 falls inside the second code point's delay; a skip shows the whole line when
    // that delay ends, and one frame passes before the line's end begins.
    const Case cases[] = {
        {false, false, {6}, 16, {}, 16 + 77 + 1},
        {true, false, {6}, 8, {}, 8 + 1 + 77 + 1},
        {false, true, {6, 30}, 16, std::pair{16, 30}, 30 + 1},
        {true, true, {6, 20}, 8, std::pair{9, 20}, 20 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "skip " << c.skipOnInput << ", wait " << c.waitForInput);
        overlay->skipOnInput = c.skipOnInput;
        overlay->waitForInput = c.waitForInput;
        Start(R"({"nodes": [{"type": "Say", "text": "一二三四"}]})");
        std::optional<int> wholeAt, shownAt, hiddenAt;
        while (!finishedAt && frame < 400) {
            for (int tap : c.taps)
                if (tap == frame + 1) TapOn(*overlay->subtitlesGroup);
            Step();
            if (!wholeAt && overlay->actorSpeech->text == "一二三四") wholeAt = frame;
            const bool indicated = Shows(overlay->waitInputIndicator.Get());
            if (!shownAt && indicated) shownAt = frame;
            if (shownAt && !hiddenAt && !indicated) hiddenAt = frame;
        }
        EXPECT_EQ(wholeAt, c.wholeAt);
        if (c.indicator) {
            EXPECT_EQ(shownAt, c.indicator->first);
            EXPECT_EQ(hiddenAt, c.indicator->second);
        } else {
            EXPECT_FALSE(shownAt);
        }
        EXPECT_EQ(finishedAt, c.endsAt);
    }
}

// A choice of 3 s whose last option is "离开"; "留下" asks again with a second choice of 3 s.
const std::string kTimedChoices = R"({"nodes": [
    {"type": "Choice", "availableTime": 3,
     "options": [{"text": "留下", "next": "again"}, {"text": "离开"}]},
    {"type": "Say", "text": "再见。"},
    {"type": "End"},
    {"type": "Choice", "id": "again", "availableTime": 3, "options": [{"text": "是"}, {"text": "否"}]}]})";

TEST_F(DialogueOverlayTest, TimedChoiceFadesAndTakesTheLastOptionWhenTimeRunsOut) {
    Start(kTimedChoices);
    ASSERT_EQ(OptionButtons().size(), 2u);
    EXPECT_EQ(OptionButtons()[1]->GetComponentInChildren<ui::Text>()->text, "离开");
    EXPECT_FALSE(Shows(overlay->optionButton.Get()));  // the template stays hidden
    EXPECT_EQ(overlay->optionsGroup->rect().height, 2 * 80.0f + 20);
    EXPECT_TRUE(overlay->isWaitingChoice);

    StepTo(96);  // half the time
    for (const ui::Graphic* g : overlay->optionsGroup->GetComponentsInChildren<ui::Graphic>())
        EXPECT_FLOAT_EQ(g->color.a, 0.5f) << g->gameObject().name();
    StepTo(191);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "dialogue: chose"));
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: chose \"离开\""));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: 再见。"));
    EXPECT_FALSE(Shows(overlay->optionsGroup.Get()));
    EXPECT_TRUE(OptionButtons().empty());
    EXPECT_FALSE(overlay->isWaitingChoice);
}

TEST_F(DialogueOverlayTest, TimedChoiceAnsweredEarlyStopsItsCountdown) {
    Start(kTimedChoices);
    StepTo(63);
    TapOn(*OptionButtons()[0]);
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: chose \"留下\""));
    // The second choice shows at once with its own countdown, at full alpha.
    ASSERT_EQ(OptionButtons().size(), 2u);
    EXPECT_EQ(OptionButtons()[0]->GetComponentInChildren<ui::Text>()->text, "是");
    EXPECT_FLOAT_EQ(overlay->optionsGroup->GetComponent<ui::Image>()->color.a, 1.0f);

    // When the first countdown would have run out, the second choice still waits, faded by its own time.
    StepTo(192);
    ASSERT_EQ(OptionButtons().size(), 2u);
    EXPECT_TRUE(Shows(overlay->optionsGroup.Get()));
    EXPECT_NEAR(overlay->optionsGroup->GetComponent<ui::Image>()->color.a, 1 - 128.0f / 192, 1e-6);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "dialogue: chose \"否\""));

    StepTo(64 + 192);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: chose \"否\""));
    EXPECT_EQ(finishedAt, 64 + 192);
}

TEST_F(DialogueOverlayTest, GameIsPausedFromTheFirstLineToTheEnd) {
    ASSERT_EQ(gm->currentGameState, GameState::Gaming);
    Start(R"({"nodes": [{"type": "Say", "text": "一"},
                        {"type": "Choice", "options": [{"text": "好"}]},
                        {"type": "Say", "text": "二"}]})");
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
    EXPECT_TRUE(gm->hideHud->Value());
    StepTo(4);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(overlay->actorSpeech->text, "一");  // typed on real time while the world stands still

    StepTo(4 + 77 + 1);  // the choice, which leaves the state alone
    ASSERT_EQ(OptionButtons().size(), 1u);
    StepTo(100);
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
    TapOn(*OptionButtons()[0]);
    Step();
    EXPECT_EQ(overlay->actorSpeech->text, "");
    TypeOut();
    EXPECT_EQ(finishedAt, 101 + 4 + 77 + 1);
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->hideHud->Value());

    // The end of a dialogue resumes the game even when something else had paused it before, as an
    // open pause panel or the ending screen does.
    gm->ChangeGameState(GameState::Pause);
    Start(R"({"nodes": [{"type": "Say", "text": "三"}]})");
    TypeOut();
    ASSERT_TRUE(finishedAt);
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
}

TEST_F(DialogueOverlayTest, SubscriptionsFollowTheEnabledState) {
    const auto listeners = [] {
        return std::vector<std::size_t>{DialogueTreeOwner::onDialogueStarted.ListenerCount(),
                                        DialogueTreeOwner::onDialoguePaused.ListenerCount(),
                                        DialogueTreeOwner::onDialogueFinished.ListenerCount(),
                                        DialogueTreeOwner::onSubtitlesRequest.ListenerCount(),
                                        DialogueTreeOwner::onMultipleChoiceRequest.ListenerCount()};
    };
    const std::vector<std::size_t> once(5, 1), none(5, 0);
    EXPECT_EQ(listeners(), once);  // made: subscribed, and enabled without a second subscription
    overlay->SetEnabled(false);
    EXPECT_EQ(listeners(), none);
    overlay->SetEnabled(true);
    EXPECT_EQ(listeners(), once);
    overlay->gameObject().SetActive(false);
    EXPECT_EQ(listeners(), none);
    overlay->gameObject().SetActive(true);
    overlay->SetEnabled(true);
    EXPECT_EQ(listeners(), once);

    // Disabled, it shows nothing: the dialogue goes on by itself and the game keeps running.
    overlay->SetEnabled(false);
    Start(R"({"nodes": [{"type": "Say", "text": "无人"}]})");
    EXPECT_FALSE(Shows(overlay->subtitlesGroup.Get()));
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    Step();
    EXPECT_TRUE(finishedAt);
    overlay->SetEnabled(true);
    Start(R"({"nodes": [{"type": "Say", "text": "有人"}]})");
    EXPECT_TRUE(Shows(overlay->subtitlesGroup.Get()));
}

TEST_F(DialogueOverlayTest, StoppedOrPausedDialoguesLeaveNothingRunning) {
    // Stopped mid-line: everything hides, the game resumes, and the cut-off line never writes again.
    Start(R"({"nodes": [{"type": "Say", "text": "一二三四"}]})");
    StepTo(6);
    speaker->Stop();
    EXPECT_FALSE(Shows(overlay->subtitlesGroup.Get()));
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    EXPECT_EQ(finishedAt, 6);
    Start(R"({"nodes": [{"type": "Say", "text": "五六"}]})");
    EXPECT_THAT(TypeOut(), ElementsAre(Pair(4, "五"), Pair(8, "五六")));
    EXPECT_EQ(finishedAt, 8 + 77 + 1);

    // Paused in a timed choice and resumed: the choice is asked again and the box holds only its
    // new buttons, counting its time afresh.
    Start(kTimedChoices);
    StepTo(10);
    speaker->Pause();
    EXPECT_FALSE(Shows(overlay->optionsGroup.Get()));
    StepTo(20);
    speaker->Resume();
    EXPECT_EQ(overlay->optionsGroup->GetComponentsInChildren<ui::Button>().size(), 2u);
    StepTo(211);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "dialogue: chose"));
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialogue: chose \"离开\""));
}

}  // namespace
