#pragma once
// PlayerUI: the player's speech line. Lines queue, at most maxCount of them, and are shown one after
// another, each for the length of the show animation's clip in scaled time, with a sound; a line's
// callback runs when its time is over. A line that never gets its full time (cut short by a clearing
// line or Clear, pushed out of a full queue, or dropped by its suppression time) still has its
// callback run, at once, so that whoever waits on it goes on. Every line shown is also an info log
// line "say: TEXT". Reached as GM::ins->playerActor->playerUI.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/AudioObject.h"

namespace game {

class PlayerUI : public engine::Component {
public:
    static constexpr const char* kShowState = "PlayerDialogueShow";

    struct DialogueData {
        std::string message;
        engine::OwnedFn<void()> callBack;  // may be empty
    };

    engine::Handle<engine::ui::Text> playerDialogueText;      // (editor) shows the current line
    engine::Handle<engine::Animator> playerDialogueTextAnim;  // (editor) has the state "PlayerDialogueShow"
    AudioObject talkAuio;                                     // (editor) with each line shown

    // Queues a line. `clearLast` first cuts the shown line short and forgets the queue. A line is
    // dropped when less than `dontSayTime` seconds of scaled time have passed since the last accepted
    // line (of any caller; -1 never drops). A line queued while none is shown is shown at once.
    virtual void ShowPlayerDialogue(std::string msg, bool clearLast, float dontSayTime,
                                    engine::OwnedFn<void()> callBack = {});
    // Stops showing and forgets every queued line (their callbacks run); the text stays as it is.
    void Clear();

    // The line being shown, or none.
    const std::string* Showing() const { return showing_ ? &showingMessage_ : nullptr; }
    const std::deque<DialogueData>& Queue() const { return playerDialogueMsgs; }

private:
    static engine::Routine DisplayRoutine(PlayerUI* self, std::uint64_t generation);
    // Takes the shown line and the queue out, for their callbacks.
    void TakeAll(std::vector<engine::OwnedFn<void()>>& dropped);
    static void RunAll(std::vector<engine::OwnedFn<void()>>& callbacks);

    std::deque<DialogueData> playerDialogueMsgs;  // oldest first
    engine::RoutineHandle currentDialogueRoutine;
    double lastTalkTime = 0;  // s of scaled time of the last accepted line
    std::size_t maxCount = 10;
    bool showing_ = false;
    std::string showingMessage_;
    engine::OwnedFn<void()> showingCallBack_;
    std::uint64_t generation_ = 0;  // counts the display routines; a stopped one never runs on
};

}  // namespace game
