#pragma once
// TriggerDialogue: a trigger volume that makes the player say a few lines the first time the object
// named "Player" walks into it, and never again: its "done" state is kept in the world state under its
// scene-object id, and a used trigger's object is inactive from then on, in later runs too. startEvent
// fires when it runs; endEvent fires once the speech line is through with the last line, whether it
// showed or dropped it (without lines it never fires).

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/save/MapSaveData.h"
#include "game/world/InteractiveObject.h"
#include "game/world/SceneItemRecord.h"

namespace game {

class TriggerDialogue : public engine::Component, public engine::TriggerListener {
public:
    TriggerDialogue() = default;
    // The copy takes the editor data; it binds its own record when it is enabled.

    std::string id;  // the scene-object id, computed whenever the component is enabled
    // The stored state (isOn: used), an entry of the world state; none before the first enable step.
    engine::RunTime<SceneItemSaveData*> saveData;
    std::vector<std::string> msg;                    // (editor) said in order, verbatim
    InteractiveObject::InteractiveEvent endEvent;    // (editor) after the last line
    InteractiveObject::InteractiveEvent startEvent;  // (editor) when the trigger runs

    // Runs the trigger once: marks it used and saves the world state, fires startEvent, queues the lines
    // and deactivates the object; the speech line owns the queued lines and the end callback. Also
    // reached from scene events. Before the first enable step (no record yet) it is ignored, with a log
    // line.
    virtual void Do();

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Binds the record (a new one is not stored until the next save of the world state); a used
    // trigger deactivates its object.
    void OnEnable() override;

private:
    void End();

    engine::RunTime<SceneItemRecord> record_;  // holds saveData
};

}  // namespace game
