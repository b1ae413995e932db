/*
 * Turns the current steering state into movement each frame and decides which behaviour tree runs.
 * Init ties the controller to its actor, to the actor's values and to the scene's day/night state;
 * later changes of those arrive as events. Tree tasks switch following on or off and set a point
 * or a target, and Update then applies that state, with a knock-back taking precedence over the
 * path.
 */
#include "game/actors/EnemyController.h"

#include "engine/ai/Blackboard.h"
#include "engine/time/Time.h"
#include "game/actors/ActorBase.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/EnemyActor.h"
#include "game/actors/EnemyWorld.h"

namespace game {

void EnemyController::Init(ActorBase& owner) {
    ActorControllerBase::Init(owner);
    enemyActor = dynamic_cast<EnemyActor*>(&owner);
    initPosition = transform().position();
    if (engine::Blackboard* bb = GetComponent<engine::Blackboard>()) {
        // Scene data is expected to declare both; a blackboard without them gets them.
        if (bb->Has("selfActor"))
            bb->SetValue<ActorBase*>("selfActor", &owner);
        else
            bb->AddVariable<ActorBase*>("selfActor", &owner);
        if (bb->Has("initPosition"))
            bb->SetValue("initPosition", initPosition.value());
        else
            bb->AddVariable("initPosition", initPosition.value());
    }

    // A revival runs Init again, so earlier subscriptions go first. values_ and dayNight_ hold the
    // objects actually subscribed to, which need not be the ones found now.
    Unsubscribe();
    if (ValueBase* values = owner.actorValue.Get()) {
        values->OnValueRefreshEvent.Add(this, &EnemyController::OnValueRefresh);
        values_ = values;
    }
    // The event reports later changes only, so the starting speed is set by hand.
    OnValueRefresh();
    // Following is off until a task switches it on: the agent does not move before.
    if (aiPath) aiPath->SetEnabled(aiPathEnable);
    ChangeBehaviorTreeActive();
    // False on the first run, because isInit is set at the end of this method; true at a revival.
    if (isInit) {
        ChangeBehaviorTreeActive();
        if (behaviorTree) behaviorTree->StartTree();
    }
    if (DayNightState* state = FindDayNight(scene())) {
        state->DayChangeEvent().Add(this, &EnemyController::ChangeBehaviorTreeActive);
        dayNight_ = dynamic_cast<engine::Component*>(state);
    }
    isInit = true;
}

void EnemyController::Unsubscribe() {
    // An empty handle casts to null and is skipped, so this may run before any subscription or
    // twice in a row.
    if (auto* values = dynamic_cast<ValueBase*>(values_.Get()))
        values->OnValueRefreshEvent.Remove(this, &EnemyController::OnValueRefresh);
    if (auto* state = dynamic_cast<DayNightState*>(dayNight_.Get()))
        state->DayChangeEvent().Remove(this, &EnemyController::ChangeBehaviorTreeActive);
    values_.Reset();
    dayNight_.Reset();
}

void EnemyController::OnDestroy() {
    Unsubscribe();
}

void EnemyController::OnValueRefresh() {
    const ActorBase* a = Actor();
    if (aiPath && a && a->actorValue) aiPath->maxSpeed = a->actorValue->moveSpeed;
}

void EnemyController::ChangeBehaviorTreeActive() {
    ActorBase* a = Actor();
    // Comes before the owner check, so temporary changes are dropped even for an enemy without a
    // tree owner.
    if (a && a->actorValue) a->actorValue->ClearAllTemporaryValue();
    engine::BehaviourTreeOwner* owner = behaviorTree.Get();
    if (!owner) return;
    owner->StopTree();
    const auto& tree = IsDayIn(scene()) ? behaviorTreeDay : behaviorTreeNight;
    // A tree that was refused is not taken: the owner keeps its other one.
    owner->SetGraph(tree);
    owner->RestartTree();
}

void EnemyController::OnEnable() {
    // The first activation is the scene waking the enemy, which its initialisation has already seen to.
    const bool waking = !awake_;
    awake_ = true;
    if (waking || !isInit) return;
    ChangeBehaviorTreeActive();
    if (behaviorTree) behaviorTree->StartTree();
}

void EnemyController::SetAIPathEnable(bool enable) {
    if (enable != aiPathEnable) {
        const auto now = static_cast<float>(engine::Time::time());
        // Switched on at 10.00 and off at 10.01, the gap is under 0.02: -99 is stored and turning
        // is allowed at once. Switched off at 10.50 instead, 10.50 is stored and turning waits
        // until 10.56 has passed.
        lastChangeAIPathEnableTime = now - lastChangeAIPathEnableTime < kUndoneSwitch ? -99.0f : now;
    }
    aiPathEnable = enable;
    if (aiPath) aiPath->SetEnabled(enable);
    // The target is forgotten here, so it must be set again once following is back on.
    if (!enable) aiPathTarget = nullptr;
}

void EnemyController::RefreshAITarget(engine::Vector3 position) {
    if (!aiPath) return;
    aiPath->SetDestination(position);
    aiPath->isStopped = false;
}

void EnemyController::SetAITargetPoint(engine::Vector3 point) {
    aiPathTarget = nullptr;
    RefreshAITarget(point);
}

bool EnemyController::IsAIArrivePosition() const {
    return aiPath && aiPath->reachedDestination();
}

bool EnemyController::IsAIArriveEndOfPath() const {
    return aiPath && aiPath->reachedEndOfPath();
}

void EnemyController::Update() {
    ActorBase* a = Actor();
    if (!a) return;
    if (aiPathEnable) {
        if (const engine::Transform* target = aiPathTarget.Get()) RefreshAITarget(target->position());
    }
    const bool beatBacking = a->IsBeatBacking();
    // Must come after RefreshAITarget, which clears isStopped; in the other order an enemy with a
    // followed target would keep walking through its knock-back.
    if (aiPath) aiPath->isStopped = aiPathEnable ? beatBacking : true;
    engine::CharacterController* mover = characterController.Get();
    // The hit's direction is not normalised: a hit from farther away pushes harder.
    if (beatBacking && mover && a->lastHitMessage)
        mover->SimpleMove(a->lastHitMessage->direction * kBeatBackFactor);
    const engine::Vector3 velocity = mover ? mover->velocity() : engine::Vector3{};
    if (aiPathEnable && a->actorRenderer && a->actorRenderer->anim)
        a->actorRenderer->anim->SetBool("Runing", velocity.x != 0 || velocity.z != 0);
    const EnemyActor* enemy = enemyActor.Get();
    // A knock-back also gives the mover a velocity, and being pushed must not turn the enemy
    // round.
    if (!enemy || !enemy->lookAtVelocity || beatBacking) return;
    if (engine::Time::time() - lastChangeAIPathEnableTime <= kFacingBlock) return;
    // Between -0.2 and 0.2 the old facing stays, so an enemy moving almost straight along z does
    // not flip from side to side.
    if (velocity.x > kTurnSpeed)
        SetFaceDir(true);
    else if (velocity.x < -kTurnSpeed)
        SetFaceDir(false);
}

}  // namespace game
