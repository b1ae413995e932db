/*
 * Connects a model to its actor: an enabled model pulls the facing kept by the actor's controller,
 * and its clip event goes on to enemies only.
 */
#include "game/actors/ActorRenderer.h"

#include "game/actors/ActorBase.h"
#include "game/actors/ActorControllerBase.h"
#include "game/actors/EnemyWarning.h"

namespace game {

void ActorRenderer::Init(ActorBase& a) {
    actor = &a;
    isInit = true;
}

void ActorRenderer::Start() {
    if (anim) anim->AddEventHandler("TriggerWarning", this, &ActorRenderer::TriggerWarning);
}

void ActorRenderer::OnEnable() {
    // A model enabled before Init has no actor to ask yet.
    if (!isInit || !actor || !actor->actorController) return;
    actor->actorController->SetFaceDir(actor->actorController->faceDirIsRight);
}

void ActorRenderer::TriggerWarning() {
    if (auto* enemy = dynamic_cast<EnemyWarning*>(actor.Get())) enemy->TriggerWaring();
}

}  // namespace game
