/*
 * Turns dialogue events into text, voice and option buttons on screen, then hands control back to
 * the dialogue. A subtitle request runs as a routine that ends in Continue; a choice request makes
 * buttons and ends in Finalize, reached by a click or by the countdown, which calls SelectOption.
 * A pause or a finish stops the routines, so a line cut off that way is not answered. The routines
 * share anyKeyDown, set by a click and cleared in LateUpdate, and so have to poll it every frame.
 */
#include "game/screens/DialogueOverlay.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Utf8.h"
#include "engine/util/Random.h"
#include "game/core/GM.h"

namespace game {

using engine::ui::RectTransform;

namespace {

using Owner = engine::DialogueTreeOwner;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

void ChangeGameState(GameState state) {
    if (GM::ins) GM::ins->ChangeGameState(state);
}

}  // namespace

engine::AudioSource& DialogueOverlay::localSource() {
    if (!_localSource) _localSource = &gameObject().AddComponent<engine::AudioSource>();
    return *_localSource;
}

void DialogueOverlay::Awake() {
    Subscribe();
    // Hide also records where the subtitle box stands, and ShowSpeaker puts it back there, so the
    // box must be in its resting place by now.
    Hide();
}

void DialogueOverlay::OnEnable() {
    // Awake subscribes too; removing first leaves one registration per event, since a second one
    // could handle each request twice.
    UnSubscribe();
    Subscribe();
}

void DialogueOverlay::OnDisable() {
    UnSubscribe();
    anyKeyDown = false;  // a click must not outlive the frame it came in, however long disabled
}

void DialogueOverlay::LateUpdate() {
    anyKeyDown = false;
}

void DialogueOverlay::OnPointerClick(engine::ui::PointerEventData&) {
    anyKeyDown = true;
}

void DialogueOverlay::Subscribe() {
    Owner::onDialogueStarted.Add(this, &DialogueOverlay::OnDialogueStarted);
    Owner::onDialoguePaused.Add(this, &DialogueOverlay::OnDialoguePaused);
    Owner::onDialogueFinished.Add(this, &DialogueOverlay::OnDialogueFinished);
    Owner::onSubtitlesRequest.Add(this, &DialogueOverlay::OnSubtitlesRequest);
    Owner::onMultipleChoiceRequest.Add(this, &DialogueOverlay::OnMultipleChoiceRequest);
}

void DialogueOverlay::UnSubscribe() {
    Owner::onDialogueStarted.Remove(this, &DialogueOverlay::OnDialogueStarted);
    Owner::onDialoguePaused.Remove(this, &DialogueOverlay::OnDialoguePaused);
    Owner::onDialogueFinished.Remove(this, &DialogueOverlay::OnDialogueFinished);
    Owner::onSubtitlesRequest.Remove(this, &DialogueOverlay::OnSubtitlesRequest);
    Owner::onMultipleChoiceRequest.Remove(this, &DialogueOverlay::OnMultipleChoiceRequest);
}

void DialogueOverlay::SetShown(const engine::Component* widget, bool shown) {
    if (widget) widget->gameObject().SetActive(shown);
}

void DialogueOverlay::Hide() {
    SetShown(subtitlesGroup.Get(), false);
    SetShown(optionsGroup.Get(), false);
    SetShown(optionButton.Get(), false);
    SetShown(waitInputIndicator.Get(), false);
    if (subtitlesGroup) {
        const engine::Vector3 p = subtitlesGroup->transform().position();
        originalSubsPosition = {p.x, p.y};
    }
}

void DialogueOverlay::OnDialogueStarted(engine::DialogueTreeOwner&) {}

void DialogueOverlay::StopShowing() {
    // Ends SubtitleRoutine before it reaches Continue, and the countdown and the click listener
    // with it.
    engine::StopAllRoutines(*this);
    countDown_ = engine::RoutineHandle{};
    isWaitingChoice = false;
    if (playSource) playSource->Stop();
    // The next line shows the box again; a stale indicator would show with it while it types.
    SetShown(waitInputIndicator.Get(), false);
}

void DialogueOverlay::OnDialoguePaused(engine::DialogueTreeOwner&) {
    SetShown(subtitlesGroup.Get(), false);
    SetShown(optionsGroup.Get(), false);
    StopShowing();
}

void DialogueOverlay::OnDialogueFinished(engine::DialogueTreeOwner&) {
    SetShown(subtitlesGroup.Get(), false);
    SetShown(optionsGroup.Get(), false);
    if (cachedButtons) {
        DestroyButtons();
        cachedButtons.reset();
    }
    StopShowing();
    // Even when something else (a panel, the ending) paused the game before the dialogue began.
    ChangeGameState(GameState::Gaming);
}

// The routine takes its own copy of the request: it runs on over later frames, when the reference
// given here may no longer be valid.
void DialogueOverlay::OnSubtitlesRequest(const engine::SubtitlesRequestInfo& info) {
    (void)engine::StartRoutine(*this, SubtitleRoutine(info));
}

void DialogueOverlay::PlayTypeSound() {
    if (typingSounds.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(typingSounds.size()));
    if (const engine::AudioClipPtr& clip = typingSounds[static_cast<std::size_t>(pick)])
        localSource().PlayOneShot(clip, engine::Random::Range(0.6f, 1.0f));
}

engine::Routine DialogueOverlay::CheckInput(std::function<void()> action) {
    while (!anyKeyDown) co_await engine::NextFrame{};
    if (action) action();
}

engine::Routine DialogueOverlay::DelayPrint(float time) {
    // Counted from the frame after the start, so the frame the wait began in is not counted twice; in
    // whole ticks, so that whole frames reach the delay exactly.
    const engine::Time::Ticks delay = engine::Time::DurationTicks(time);
    engine::Time::Ticks waited = 0;
    // With frames of 20 ms, a delay of 0.05 s ends on the third frame (20, 40, 60 ms). The extra
    // 10 ms is not carried into the next delay, so long frames slow the typing down.
    while (waited < delay) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTicks();
    }
}

engine::Routine DialogueOverlay::SubtitleRoutine(engine::SubtitlesRequestInfo info) {
    ChangeGameState(GameState::Pause);
    const std::string text = info.statement.text;
    const engine::AudioClipPtr voice = info.voiceClip;
    const engine::DialogueActorInfo& actor = info.actor;
    engine::Log::Info("dialogue: " + (actor.name.empty() ? "" : actor.name + ": ") + text);
    ShowSpeaker(actor);

    if (voice) {
        co_await SpeakVoiced(text, voice, actor.transform);
    } else {
        bool boxHidden = false;
        co_await TypeLine(text, &boxHidden);
        // Returns without Continue, so the dialogue does not go on from this line.
        if (boxHidden) co_return;
    }

    if (waitForInput) {
        SetShown(waitInputIndicator.Get(), true);
        while (!anyKeyDown) co_await engine::NextFrame{};
        SetShown(waitInputIndicator.Get(), false);
    }
    // Continue may start the next line at once. Waiting a frame first lets LateUpdate clear the
    // click that ended this line, which would otherwise skip the next one too.
    co_await engine::NextFrame{};
    SetShown(subtitlesGroup.Get(), false);
    info.Continue();
}

void DialogueOverlay::ShowSpeaker(const engine::DialogueActorInfo& actor) {
    if (subtitlesGroup) {
        SetShown(subtitlesGroup.Get(), true);
        subtitlesGroup->transform().SetPosition({originalSubsPosition.x, originalSubsPosition.y, 0});
    }
    if (actorSpeech) actorSpeech->text.clear();
    if (actorName) actorName->text = actor.name;
    if (actorPortrait) {
        SetShown(actorPortrait.Get(), actor.portrait != nullptr);
        actorPortrait->sprite = actor.portrait;
    }
}

engine::Routine DialogueOverlay::SpeakVoiced(std::string text, engine::AudioClipPtr voice,
                                             engine::Handle<engine::Transform> speaker) {
    engine::AudioSource* source = nullptr;
    if (engine::Transform* t = speaker.Get()) source = t->gameObject().GetComponent<engine::AudioSource>();
    playSource = source ? source : &localSource();
    playSource->clip = voice;
    playSource->Play();
    if (actorSpeech) actorSpeech->text = text;
    const double start = engine::Time::unscaledTime();
    while (engine::Time::unscaledTime() - start < static_cast<double>(voice->length)) {
        if (skipOnInput && anyKeyDown) {
            if (playSource) playSource->Stop();
            break;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine DialogueOverlay::TypeLine(std::string text, bool* boxHidden) {
    // Shared with the listener routine, which sets the flag at a time of its own; the lambda's
    // copy keeps it alive whichever routine ends first.
    const auto skipped = std::make_shared<bool>(false);
    engine::RoutineHandle check;
    if (skipOnInput) {
        auto markSkipped = [skipped] { *skipped = true; };
        check = engine::StartRoutine(*this, CheckInput(markSkipped));
    }
    std::string typed;
    for (std::size_t pos = 0; pos < text.size();) {
        if (*skipped) {
            if (actorSpeech) actorSpeech->text = text;
            // Lets the frame of the click pass, or the same click could also end the waitForInput
            // step in SubtitleRoutine.
            co_await engine::NextFrame{};
            break;
        }
        if (subtitlesGroup && !subtitlesGroup->gameObject().activeSelf()) {
            engine::StopRoutine(check);
            *boxHidden = true;
            co_return;
        }
        // By code point, so a Chinese character never shows half typed.
        const std::size_t from = pos;
        // Next moves pos past the code point, and the loop has no step of its own: a three-byte
        // character takes pos from 0 to 3, and its three bytes are appended together.
        const char32_t c = engine::ui::utf8::Next(text, pos);
        typed.append(text, from, pos - from);
        // The delays come before the label is updated. With the default delays, "No." shows as "N"
        // at 0.05 s, "No" at 0.1 s and "No." at 0.65 s, frame rounding aside.
        co_await DelayPrint(subtitleDelays.characterDelay);
        PlayTypeSound();
        if (c == U'.' || c == U'!' || c == U'?') {
            co_await DelayPrint(subtitleDelays.sentenceDelay);
            PlayTypeSound();
        }
        if (c == U',') {
            co_await DelayPrint(subtitleDelays.commaDelay);
            PlayTypeSound();
        }
        if (actorSpeech) actorSpeech->text = typed;
    }
    // A click that never came must not linger into the next line.
    engine::StopRoutine(check);
    if (!waitForInput) co_await DelayPrint(subtitleDelays.finalDelay);
}

void DialogueOverlay::OnMultipleChoiceRequest(const engine::MultipleChoiceRequestInfo& info) {
    std::string line = "dialogue: choice";
    for (const engine::DialogueStatement& option : info.options) line += " " + Quoted(option.text);
    engine::Log::Info(line);
    const int last = static_cast<int>(info.options.size()) - 1;
    if (!optionsGroup || !optionButton) {
        engine::Log::Error("DialogueOverlay \"" + gameObject().name() +
                           "\" has no choice box or option template: the choice takes its last option");
        info.SelectOption(last);
        return;
    }

    SetShown(optionsGroup.Get(), true);
    const float height = RectTransform::Of(optionButton->gameObject()).rect().height;
    // The 20 covers the layout's padding, 10 above and 10 below: three options of height 80 make
    // 260.
    optionsGroup->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                            static_cast<float>(info.options.size()) * height + 20);
    // A choice cut off by a pause is asked again on resume: its buttons go first, so the box never
    // holds two sets of options.
    DestroyButtons();
    cachedButtons.emplace();
    for (int i = 0; i <= last; ++i) {
        engine::SceneObject& clone =
            scene().Instantiate(optionButton->gameObject(), &optionsGroup->transform());
        // Named by place ("option0" first), so each option has a path of its own to click.
        clone.SetName("option" + std::to_string(i));
        clone.SetActive(true);
        if (auto* label = clone.GetComponentInChildren<engine::ui::Text>(true))
            label->text = info.options[static_cast<std::size_t>(i)].text;
        auto* button = clone.GetComponent<engine::ui::Button>();
        cachedButtons->emplace_back(button, i);
        // The listener keeps its own copies of info and i, because the click comes after this
        // handler has returned.
        button->onClick.AddListener(*this, [this, info, i] { Finalize(info, i); });
    }
    // SubtitleRoutine hid the box before it continued but left the text in the label, which only
    // ShowSpeaker clears, so activating the box is enough to show the last line again.
    if (info.showLastStatement) SetShown(subtitlesGroup.Get(), true);
    // With a time of 0 or less no countdown runs, and the choice waits for a click without limit.
    if (info.availableTime > 0) countDown_ = engine::StartRoutine(*this, CountDown(info));
}

engine::Routine DialogueOverlay::CountDown(engine::MultipleChoiceRequestInfo info) {
    isWaitingChoice = true;
    const engine::Time::Ticks available = engine::Time::DurationTicks(info.availableTime);
    engine::Time::Ticks waited = 0;
    if (optionsGroup) SetMassAlpha(*optionsGroup, 1);
    while (waited < available) {
        co_await engine::NextFrame{};
        if (!isWaitingChoice) co_return;
        waited += engine::Time::unscaledDeltaTicks();
        // The loop condition keeps available above 0 here. After 1 of 4 seconds the share is 0.25
        // and the alpha 0.75; the min stops a long last frame from taking the alpha below 0.
        const double share = static_cast<double>(waited) / static_cast<double>(available);
        if (optionsGroup) SetMassAlpha(*optionsGroup, 1 - static_cast<float>(std::min(share, 1.0)));
    }
    if (isWaitingChoice) Finalize(info, static_cast<int>(info.options.size()) - 1);
}

void DialogueOverlay::Finalize(const engine::MultipleChoiceRequestInfo& info, int index) {
    // The countdown goes before the answer: answering may start the next choice and its countdown,
    // which an older countdown must never answer for.
    isWaitingChoice = false;
    engine::StopRoutine(countDown_);
    countDown_ = engine::RoutineHandle{};
    // Has to come before the box is hidden: SetMassAlpha reaches active graphics only, so
    // afterwards the box would keep its faded alpha into the next choice.
    if (optionsGroup) SetMassAlpha(*optionsGroup, 1);
    SetShown(optionsGroup.Get(), false);
    SetShown(subtitlesGroup.Get(), false);
    DestroyButtons();
    if (index >= 0 && static_cast<std::size_t>(index) < info.options.size())
        engine::Log::Info("dialogue: chose " + Quoted(info.options[static_cast<std::size_t>(index)].text));
    // Comes last because the answer may bring the next line or choice at once; hiding boxes or
    // destroying buttons after it would hit the new ones.
    info.SelectOption(index);
}

// Leaves the list itself in place, so Finalize, the next choice and the end of the dialogue may
// each run it over the same handles; the test on the handle passes over buttons already gone.
void DialogueOverlay::DestroyButtons() {
    if (!cachedButtons) return;
    for (const auto& [button, index] : *cachedButtons)
        if (button) scene().Destroy(button->gameObject());
}

void DialogueOverlay::SetMassAlpha(RectTransform& root, float alpha) {
    for (engine::ui::Graphic* graphic : root.GetComponentsInChildren<engine::ui::Graphic>())
        graphic->color.a = alpha;
}

}  // namespace game
