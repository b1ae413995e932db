#pragma once
// WorldPlayer: the player as the level objects reach it through the game manager (GM::playerActor):
// its speech line, the interactive object in reach and the save point it used last. The player actor
// implements it.

#include <string>

#include "engine/signal/Lifetime.h"
#include "game/actors/Interactable.h"

namespace game {

class WorldPlayer {
public:
    virtual ~WorldPlayer() = default;
    // Queues a line of the speech line. `clearLast` drops the queued lines and cuts the shown one short;
    // the line is dropped when any line was accepted less than `dontSayTime` seconds of scaled time ago
    // (-1: never dropped). `callBack` (may be empty) runs once the line has been shown, or dropped.
    virtual void ShowPlayerDialogue(const std::string& msg, bool clearLast, float dontSayTime,
                                    engine::OwnedFn<void()> callBack) = 0;
    // The player entered the trigger of `obj`: it is the object in reach now, and the interact button shows.
    virtual void EnterInteractiveObj(Interactable& obj) = 0;
    // The player left the trigger of `obj`, or `obj` was disabled: when it is the object in reach, it is
    // forgotten and the button hides.
    virtual void OnExitInteractiveObj(Interactable& obj) = 0;
    // The save point used last becomes `name` (the record's lastInteractiveSaveBuild), and the player's
    // record is saved.
    virtual void SaveLastInteractiveSaveBuild(const std::string& name) = 0;
};

}  // namespace game
