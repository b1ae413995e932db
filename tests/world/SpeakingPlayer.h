#pragma once
// The player's own speech line as the dialogue-trigger tests read it: every line asked for, the lines
// shown in order since the view was made (each shown line is an info log line "say: TEXT"), and whether
// nothing is left to show.
// Each line shows for kShowTime seconds of scaled time.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "tests/world/WorldFixture.h"

namespace worldtest {

class SpeechView {
public:
    static constexpr float kShowTime = 0.5f;

    SpeechView(RecordingSpeech& speech, const engine::LogCapture& log)
        : lines(speech.lines), speech_(speech), log_(log), from_(log.Texts(engine::LogLevel::Info).size()) {}

    std::vector<Line>& lines;  // every line asked for, dropped ones too

    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        const std::vector<std::string> texts = log_.Texts(engine::LogLevel::Info);
        for (std::size_t i = from_; i < texts.size(); ++i)
            if (texts[i].rfind("say: ", 0) == 0) out.push_back(texts[i].substr(5));
        return out;
    }
    bool Idle() const { return !speech_.Showing() && speech_.Queue().empty(); }
    void ShowPlayerDialogue(const std::string& msg, bool clearLast, float dontSayTime,
                            engine::OwnedFn<void()> callBack) {
        speech_.ShowPlayerDialogue(msg, clearLast, dontSayTime, std::move(callBack));
    }

private:
    RecordingSpeech& speech_;
    const engine::LogCapture& log_;
    std::size_t from_;  // the info lines logged before this run's speech line
};

// Gives the player of a WorldTest run a speech line that shows each line for a while: call it from
// the run's level.
class SpeakingWorldTest : public WorldTest {
protected:
    void UseSpeechLine() {
        auto& anim = speech->gameObject().AddComponent<engine::Animator>();
        auto clips = std::make_shared<engine::AnimatorController>();
        clips->name = "PlayerDialogue";
        clips->animationClips = {{game::PlayerUI::kShowState, SpeechView::kShowTime}};
        anim.runtimeAnimatorController = clips;
        speech->playerDialogueTextAnim = &anim;
        view_ = std::make_unique<SpeechView>(*speech, log);
        speaker = view_.get();
    }

    SpeechView* speaker = nullptr;

private:
    std::unique_ptr<SpeechView> view_;
};

}  // namespace worldtest
