/*
 * Binds a controller to its actor and turns a facing into a model scale, remembering the facing
 * even when no model is shown.
 */
#include "game/actors/ActorControllerBase.h"

#include "game/actors/ActorBase.h"
#include "game/actors/ActorRenderer.h"

namespace game {

void ActorControllerBase::Init(ActorBase& owner) {
    actor = &owner;
}

void ActorControllerBase::SetFaceDir(bool isRight) {
    faceDirIsRight = isRight;
    if (!actor || !actor->actorRenderer) return;
    actor->actorRenderer->transform().SetLocalScale(isRight ? engine::Vector3::One() : backDirScale);
}

}  // namespace game
