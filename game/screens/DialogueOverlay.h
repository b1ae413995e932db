#pragma once
// DialogueOverlay: shows every dialogue of the game. It answers the dialogue facility's subtitle and
// choice requests: a line types out code point by code point with typing sounds and longer stops
// after ASCII ". ! ?" and ",", or plays its voice clip instead; a choice shows one button per option
// ("option0", "option1", ... under the choice box), with an optional countdown that fades the options
// and takes the last one when the time runs out. Every line shown is also an info log line
// "dialogue: NAME: TEXT" ("dialogue: TEXT" without a speaker), so a run without a screen reads as the
// story.
//
// Each line pauses the game (GameState::Pause) when it starts, and the end of a dialogue sets
// Gaming, whatever else had paused the game before. All of the overlay's waiting runs on real time,
// so it goes on while the time scale is 0.
//
// A click on the overlay's area (its object or a child without a click handler of its own, such as
// the subtitle box) is the only input it reads: it counts for the frame it arrives in.

#include <optional>
#include <utility>
#include <vector>

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// The typing delays, in seconds of real time.
struct SubtitleDelays {
    float characterDelay = 0.05f;  // after every code point
    float sentenceDelay = 0.5f;    // also after ".", "!" and "?"
    float commaDelay = 0.1f;       // also after ","
    float finalDelay = 1.2f;       // after the line, unless it waits for a click
};

class DialogueOverlay : public engine::Component, public engine::ui::PointerClickHandler {
public:
    static constexpr bool kLateUpdates = true;

    DialogueOverlay() = default;
    // The copy has the original's editor data and widgets (remapped inside a cloned tree); it shows
    // nothing and holds no subscription until it wakes.

    bool skipOnInput = false;   // (editor) a click finishes the typing at once, or cuts a voice short
    bool waitForInput = false;  // (editor) after a line, wait for a click instead of the final delay
    engine::Handle<engine::ui::RectTransform> subtitlesGroup;      // (editor) the subtitle box
    engine::Handle<engine::ui::Text> actorSpeech;                  // (editor) the line
    engine::Handle<engine::ui::Text> actorName;                    // (editor) the speaker's name
    engine::Handle<engine::ui::Image> actorPortrait;               // (editor) the speaker's portrait
    engine::Handle<engine::ui::RectTransform> waitInputIndicator;  // (editor) shown while waiting for a click
    SubtitleDelays subtitleDelays;
    std::vector<engine::AudioClipPtr> typingSounds;  // (editor) picked at random; empty: silent typing
    // The source playing the current voice clip (the speaker's own, or localSource); may be gone.
    engine::RunTime<engine::Handle<engine::AudioSource>> playSource;
    engine::Handle<engine::ui::RectTransform> optionsGroup;  // (editor) the choice box
    engine::Handle<engine::ui::Button> optionButton;         // (editor) the hidden template of an option
    // The option buttons of the current choice with their option indices, in order; kept until the
    // next choice or the end of the dialogue, its buttons may be gone.
    engine::RunTime<std::optional<std::vector<std::pair<engine::Handle<engine::ui::Button>, int>>>>
        cachedButtons;
    engine::RunTime<engine::Vector2>
        originalSubsPosition;               // the subtitle box's world x, y when the overlay was made
    engine::RunTime<bool> isWaitingChoice;  // a countdown waits for a choice
    engine::RunTime<bool> anyKeyDown;       // a click arrived this frame; cleared at the end of each frame

    // The overlay's own audio source, added to its object the first time it is needed.
    engine::AudioSource& localSource();

    void Subscribe();
    void UnSubscribe();
    // Hides both boxes, the option template and the wait indicator, and records the subtitle box's
    // world x, y in originalSubsPosition.
    void Hide();

    void OnDialogueStarted(engine::DialogueTreeOwner& tree);
    // Hides both boxes, stops every routine of the overlay and the voice.
    void OnDialoguePaused(engine::DialogueTreeOwner& tree);
    // Hides both boxes, destroys the option buttons, stops every routine and the voice, sets Gaming.
    // A line cut off here never continues.
    void OnDialogueFinished(engine::DialogueTreeOwner& tree);
    void OnSubtitlesRequest(const engine::SubtitlesRequestInfo& info);
    void OnMultipleChoiceRequest(const engine::MultipleChoiceRequestInfo& info);

    // A typing sound picked at random, played once on localSource at a volume scale of 0.6 to 1.
    void PlayTypeSound();
    // Runs `action` and ends on the first frame, this one included, on which a click arrived.
    engine::Routine CheckInput(std::function<void()> action);
    // Ends on the first later frame at which `time` seconds of real time have passed since its start;
    // at once when `time` is not above 0.
    engine::Routine DelayPrint(float time);
    // Fades the choice box over the available time and takes the last option when it runs out.
    engine::Routine CountDown(engine::MultipleChoiceRequestInfo info);
    // Takes option `index`: ends the countdown, hides both boxes, destroys the option buttons and
    // answers the choice.
    void Finalize(const engine::MultipleChoiceRequestInfo& info, int index);
    // Sets the alpha of every active graphic under `root`, its own included.
    static void SetMassAlpha(engine::ui::RectTransform& root, float alpha);

    void OnPointerClick(engine::ui::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Shows one line: the speaker, then the voice or the typing, then the wait for a click.
    engine::Routine SubtitleRoutine(engine::SubtitlesRequestInfo info);
    // Opens the subtitle box on the speaker's name and portrait, with no text yet.
    void ShowSpeaker(const engine::DialogueActorInfo& actor);
    // Shows the whole line while the voice plays, from the speaker's own source if it has one; a
    // click cuts it short when skipOnInput is set.
    engine::Routine SpeakVoiced(std::string text, engine::AudioClipPtr voice,
                                engine::Handle<engine::Transform> speaker);
    // Types the line by code point with its delays; a click shows the rest at once. Sets `*boxHidden`
    // and ends when the box was hidden meanwhile: the line is cut off and never continues.
    engine::Routine TypeLine(std::string text, bool* boxHidden);
    // Destroys the option buttons that still exist.
    void DestroyButtons();
    // Ends what a cut-off line or choice left running.
    void StopShowing();
    static void SetShown(const engine::Component* widget, bool shown);

    engine::Handle<engine::AudioSource> _localSource;
    engine::RunTime<engine::RoutineHandle> countDown_;
};

// Builds an overlay under `canvas` (a canvas's object, or any object under one), its widgets named
// after the fields that hold them: a stretched "DialogueOverlay" holding the "subtitlesGroup" box at
// the bottom (a click area, with "actorPortrait", "actorName", "actorSpeech" and
// "waitInputIndicator") and the "optionsGroup" box in the middle, whose vertical layout stacks the
// clones of its hidden "optionButton" template (an image with a "Text" child). No typing sounds.
DialogueOverlay& BuildDialogueOverlay(engine::Transform& canvas);

// Drawing order of the overlay's own canvas: above the main canvas, so every panel, whenever it
// opens (the ending's black screen, a tip), stays under the lines and leaves their taps to them.
// Below the online configuration's canvas, whose prompts must stay answerable.
inline constexpr int kDialogueSortingOrder = 50;

// Builds a root canvas "DialogueCanvas" of that order in `scene` and the overlay under it.
DialogueOverlay& BuildDialogueCanvas(engine::Scene& scene);

}  // namespace game
