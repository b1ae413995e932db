#pragma once
// ActorControllerBase: what moves an actor. The base faces the actor by mirroring the shown model
// (never by turning it); the player's and the enemies' controllers add the movement.

#include "engine/physics/CharacterController.h"
#include "engine/scene/Scene.h"

namespace game {

class ActorBase;

class ActorControllerBase : public engine::Component {
public:
    bool faceDirIsRight = false;
    engine::Handle<engine::CharacterController> characterController;  // (editor)
    engine::Vector3 backDirScale{-1, 1, 1};  // (editor) the model's local scale while it faces left

    // Called by ActorBase::Init. Overrides call it first.
    virtual void Init(ActorBase& owner);
    // Sets the facing and mirrors the actor's shown model: scale (1, 1, 1) right, backDirScale left.
    void SetFaceDir(bool isRight);

    ActorBase* Actor() const { return actor.Get(); }

protected:
    engine::Handle<ActorBase> actor;
};

}  // namespace game
