/*
 * Queues the player's lines and shows them one by one from a single coroutine. ShowPlayerDialogue
 * starts that coroutine when none is running, and generation_ tells a resumed display whether it
 * has been replaced. The callbacks of dropped lines are first gathered in a local list and run
 * once queue and display are settled, because a callback may call back into this object.
 */
#include "game/actors/PlayerUI.h"

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/core/Expand.h"

namespace game {

void PlayerUI::ShowPlayerDialogue(std::string msg, bool clearLast, float dontSayTime,
                                  engine::OwnedFn<void()> callBack) {
    std::vector<engine::OwnedFn<void()>> dropped;
    const double now = engine::Time::time();
    if (engine::Time::Since(lastTalkTime) < engine::Time::Seconds(dontSayTime)) {
        dropped.push_back(std::move(callBack));
        RunAll(dropped);
        return;
    }
    // A refused line does not get here, so it does not lengthen the silence.
    lastTalkTime = now;
    if (clearLast) TakeAll(dropped);
    playerDialogueMsgs.push_back({std::move(msg), std::move(callBack)});
    if (playerDialogueMsgs.size() > maxCount) {
        dropped.push_back(std::move(playerDialogueMsgs.front().callBack));
        playerDialogueMsgs.pop_front();
    }
    // On an inactive object the line only waits in the queue; a later call on the active object
    // starts the display.
    if (!currentDialogueRoutine.IsRunning() && gameObject().activeInHierarchy()) {
        // A display that ended with its object's deactivation left its line unfinished.
        if (showing_) dropped.push_back(std::move(showingCallBack_));
        showing_ = false;
        currentDialogueRoutine = engine::StartRoutine(*this, DisplayRoutine(this, ++generation_));
    }
    // Last, so that a callback that speaks queues behind what this call settled.
    RunAll(dropped);
}

void PlayerUI::Clear() {
    std::vector<engine::OwnedFn<void()>> dropped;
    TakeAll(dropped);
    RunAll(dropped);
}

void PlayerUI::TakeAll(std::vector<engine::OwnedFn<void()>>& dropped) {
    engine::StopRoutine(currentDialogueRoutine);
    currentDialogueRoutine = {};
    // A display that still resumes sees another number and leaves without touching the new state.
    ++generation_;
    if (showing_) dropped.push_back(std::move(showingCallBack_));
    showing_ = false;
    for (DialogueData& d : playerDialogueMsgs) dropped.push_back(std::move(d.callBack));
    playerDialogueMsgs.clear();
}

void PlayerUI::RunAll(std::vector<engine::OwnedFn<void()>>& callbacks) {
    for (const auto& fn : callbacks) fn();
}

engine::Routine PlayerUI::DisplayRoutine(PlayerUI* self, std::uint64_t generation) {
    while (!self->playerDialogueMsgs.empty()) {
        DialogueData line = std::move(self->playerDialogueMsgs.front());
        self->playerDialogueMsgs.pop_front();
        self->showing_ = true;
        self->showingMessage_ = line.message;
        self->showingCallBack_ = std::move(line.callBack);
        engine::Log::Info("say: " + line.message);
        if (engine::ui::Text* text = self->playerDialogueText.Get()) text->text = line.message;
        engine::Animator* anim = self->playerDialogueTextAnim.Get();
        if (anim) anim->Play(kShowState, 0, 0);
        self->talkAuio.Play();
        co_await engine::WaitForSeconds{Expand::GetClipLength(anim, kShowState)};
        if (self->generation_ != generation) co_return;
        // Marked as over and moved out before the call; otherwise a Clear inside the callback
        // would run it a second time.
        self->showing_ = false;
        const engine::OwnedFn<void()> done = std::move(self->showingCallBack_);
        done();
        // The callback may have cleared the line and started another display.
        if (self->generation_ != generation) co_return;
    }
    // The queue is empty, so the next accepted line starts a new display.
    self->currentDialogueRoutine = {};
}

}  // namespace game
