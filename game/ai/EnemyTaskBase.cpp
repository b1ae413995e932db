/*
 * Gives actions and conditions one shared way to reach their enemy, the player and the animator.
 * OnInit binds selfActor, which the other helpers then read.
 */
#include "game/ai/EnemyTaskBase.h"

#include "engine/ai/Blackboard.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/EnemyWorld.h"

namespace game {

ActorBase* EnemyTaskLinks::GetPlayerActor() {
    return FindPlayer();
}

// Looked up afresh on each call; a missing enemy, renderer or animator gives null.
engine::Animator* EnemyTaskLinks::Anim() const {
    const ActorRenderer* renderer = selfActor ? selfActor->actorRenderer.Get() : nullptr;
    return renderer ? renderer->anim.Get() : nullptr;
}

void EnemyTaskLinks::BindSelf(const engine::Task& task) {
    const engine::Blackboard* bb = task.blackboard();
    selfActor = bb ? bb->GetValue<EnemyActor*>("selfActor") : nullptr;
}

std::string EnemyTaskBase::OnInit() {
    BindSelf(*this);
    return {};
}

std::string EnemyConditionBase::OnInit() {
    BindSelf(*this);
    return {};
}

}  // namespace game
