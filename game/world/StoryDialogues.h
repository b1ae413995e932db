#pragma once
// StoryDialogues: the level's story objects, made by a level's builder function. The opening dialogue
// trigger starts the opening dialogue when the player first walks into it, says its lines, and at
// their end activates the first-switch prompt; the prompt's dialogue follows the first switch; the
// closing dialogue becomes the game manager's usefulAssets.endDialogue (picking up "火种").
//
// The tutorial is never lost: a run that ended during the opening, or after it but before the first
// switch, starts the next with the prompt active again (StoryResume).

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "game/world/TriggerDialogue.h"
#include "game/world/WaitFirstBrightnessSwitch.h"

namespace game {

class GM;

// Brings the first-switch prompt back when, as the level starts, the opening's trigger is already used
// and no first switch is stored. It acts on its second frame, after the day/night state's start event,
// which an active prompt would take for the first switch; it judges by the state the level started
// with, so an opening used in this run leaves the prompt to the opening's end.
class StoryResume : public engine::Component {
public:
    static constexpr bool kUpdates = true;

    engine::Handle<TriggerDialogue> opening;
    engine::Handle<WaitFirstBrightnessSwitch> prompt;

protected:
    void Start() override;
    void Update() override;

private:
    bool resume_ = false;
    int frames_ = 0;
};

struct StoryDialogues {
    // The dialogue trees, addresses of text assets.
    static constexpr const char* kOpeningTree = "Dialogue/Opening.json";
    static constexpr const char* kFirstSwitchTree = "Dialogue/FirstSwitch.json";
    static constexpr const char* kEndingTree = "Dialogue/Ending.json";
    static constexpr const char* kOpeningName = "OpeningDialogue";  // its scene-object id keeps it used

    TriggerDialogue* opening = nullptr;
    engine::DialogueTreeOwner* openingDialogue = nullptr;
    WaitFirstBrightnessSwitch* prompt = nullptr;  // inactive until the opening's end
    engine::DialogueTreeOwner* endDialogue = nullptr;

    // Builds them in `scene` (before it loads): the opening trigger, a box of `triggerSize`, at
    // `openingAt`. A tree that cannot be read is logged by its loader and leaves its owner without one.
    static StoryDialogues Build(engine::Scene& scene, GM& gm, engine::Vector3 openingAt,
                                engine::Vector3 triggerSize = {4, 2, 4});
};

}  // namespace game
