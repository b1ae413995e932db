/*
 * Runs the ending in two stages: Show silences the music, starts the animation's sound and sets a
 * timer for the clip's length, and StartTalk then swaps the sounds and starts the dialogue. The
 * pending timer in talk_ links the two.
 */
#include "game/screens/EndStory.h"

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"
#include "game/world/SceneSetup.h"

namespace game {

void EndStory::Show(bool isFirstOpen, const PanelArgs& args) {
    if (zhizuoren) zhizuoren->SetActive(false);
    if (SceneSetup* setup = GM::ins ? GM::ins->sceneSetup.Get() : nullptr) {
        setup->dayBgm.Stop();
        setup->nightBgm.Stop();
    }
    animAudio.Play();
    UIPanelBase::Show(isFirstOpen, args);
    if (GM::ins) GM::ins->ChangeGameState(GameState::Pause);

    // Showing the panel again during the wait would otherwise leave two timers, and the talk would
    // start twice.
    if (talk_) talk_->Kill(false);
    talk_.reset();
    const float length = Expand::GetClipLength(anim.Get(), kEndAnim);
    if (length <= 0) {
        StartTalk();
        return;
    }
    talk_ = engine::Tweens::DelayedCall(
        *this, length, [this] { StartTalk(); }, true);
}

void EndStory::StartTalk() {
    talk_.reset();
    animAudio.Stop();
    endTalkAudio.Play();
    if (!endDialogue) {
        engine::Log::Error("EndStory: no ending dialogue to start");
        return;
    }
    endDialogue->StartDialogue();
}

void EndStory::OpenUrl(const std::string& url) {
    engine::UrlOpener::Open(url);
}

}  // namespace game
