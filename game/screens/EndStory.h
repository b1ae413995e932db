#pragma once
// EndStory: the panel "EndStory", the ending screen. Showing it hides the credits, stops the day and
// night music, plays the animation's sound and pauses the game; once the animator's clip "EndAnim"
// has played (seconds of real time; at once without such a clip) the animation's sound stops, the
// closing talk sounds and the ending dialogue starts, which the dialogue overlay shows. It has no
// close of its own: once shown it stays, and the base close only gives up the selection. The dialogue
// overlay switches the game between Pause and Gaming line by line. Showing it again starts the
// sequence again.

#include <string>

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "game/core/AudioObject.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class GM;

class EndStory : public UIPanelBase {
public:
    static constexpr const char* kEndAnim = "EndAnim";

    EndStory() = default;

    engine::Handle<engine::Animator> anim;                  // (editor) plays the ending animation
    engine::Handle<engine::DialogueTreeOwner> endDialogue;  // (editor) holds the ending dialogue
    AudioObject animAudio;                                  // (editor) the animation's sound
    AudioObject endTalkAudio;                               // (editor) the closing talk
    engine::Handle<engine::SceneObject> zhizuoren;          // (editor) the credits

    // The ending sequence; `args` is not read.
    void Show(bool isFirstOpen, const PanelArgs& args) override;
    // Opens `url` in the platform's browser (web addresses only); the credits' buttons call it.
    void OpenUrl(const std::string& url);

private:
    void StartTalk();

    engine::RunTime<engine::TweenPtr> talk_;  // the wait for the animation's end
};

// The address of the ending dialogue that EndStory starts.
inline constexpr const char* kEndStoryDialogue = "Dialogue/EndStory.json";
// Seconds of the ending animation (the clip "EndAnim").
inline constexpr float kEndAnimLength = 5;

// Opens "EndStory" when the closing dialogue, GM::usefulAssets.endDialogue as it is when a dialogue
// ends, reaches its end. The binding belongs to `gm`.
void ShowEndStoryAfterClosingDialogue(GM& gm);

}  // namespace game
