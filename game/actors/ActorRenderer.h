#pragma once
// ActorRenderer: on each model of an actor (an enemy has a day and a night one). A model that is
// switched in takes the actor's facing, and its animation's "TriggerWarning" event shows an enemy's
// warning mark.

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"

namespace game {

class ActorBase;

class ActorRenderer : public engine::Component {
public:
    engine::Handle<engine::Animator> anim;  // (editor) the model's animator; may be none

    // Binds the model to its actor (ActorBase::Init does this for every model under it).
    void Init(ActorBase& a);
    // The warning mark of an enemy actor; nothing for any other actor.
    void TriggerWarning();

    ActorBase* Actor() const { return actor.Get(); }

protected:
    // Registers TriggerWarning for the animator's clip event of that name.
    void Start() override;
    // Re-applies the actor's facing once bound.
    void OnEnable() override;

private:
    engine::Handle<ActorBase> actor;
    bool isInit = false;
};

}  // namespace game
