#pragma once
// EnemyController: moves an enemy. It steers its path-finding agent toward a point or a followed
// transform while path following is on, pushes the enemy back while it is knocked back, keeps the
// "Runing" bool of the shown model's animator and the facing in step with the movement, and runs the
// enemy's day tree by day and its night tree by night: at every day/night change, at initialisation
// and whenever the enemy's object becomes active again, it drops the actor's temporary value changes
// and starts the tree of the moment from its root. The tree tasks steer it through the operations
// below. Times are seconds of scaled time.
//
// The blackboard on its object gets "selfActor" (the actor) and "initPosition" (where the enemy stood
// when it was initialised) before any tree starts.

#include <memory>

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeOwner.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/actors/ActorControllerBase.h"

namespace game {

class EnemyActor;

class EnemyController : public ActorControllerBase {
public:
    static constexpr bool kUpdates = true;
    static constexpr float kFacingBlock = 0.06f;    // after a switch of path following, no turning
    static constexpr float kUndoneSwitch = 0.02f;   // a switch undone within this clears the block
    static constexpr float kTurnSpeed = 0.2f;       // |velocity x| beyond which the enemy turns
    static constexpr float kBeatBackFactor = 0.5f;  // knock-back speed per unit of the hit's direction

    EnemyController() = default;
    // A copy takes the editor data; it is not initialised.

    engine::Handle<engine::NavMeshAgent> aiPath;                     // (editor)
    bool onlyOneBehavior = false;                                    // not read by the game
    std::shared_ptr<const engine::BehaviourTree> behaviorTreeDay;    // (editor)
    std::shared_ptr<const engine::BehaviourTree> behaviorTreeNight;  // (editor)
    engine::Handle<engine::BehaviourTreeOwner> behaviorTree;         // (editor) runs the current tree
    engine::RunTime<bool> aiPathEnable;
    engine::RunTime<engine::Vector3> initPosition;  // set by Init; a revival moves the enemy back here
    engine::RunTime<bool> isInit;
    engine::RunTime<engine::Handle<EnemyActor>> enemyActor;  // the actor when it is an enemy
    engine::RunTime<engine::Handle<engine::Transform>>
        aiPathTarget;  // followed while path following is on; may be none
    engine::RunTime<float, -99> lastChangeAIPathEnableTime;  // when path following was last switched

    // Called by the actor's Init (a revival calls it again); holds one subscription to the value
    // refresh and one to the day/night change however often it runs.
    void Init(ActorBase& owner) override;
    // The agent's maximum speed follows the actor's moveSpeed.
    void OnValueRefresh();
    // Clears the actor's temporary value changes and restarts the owner on the day or night tree.
    void ChangeBehaviorTreeActive();
    void SetAIPathEnable(bool enable);
    // The agent heads for `position` and goes on.
    void RefreshAITarget(engine::Vector3 position);
    // Stops following any transform and heads for `point`.
    void SetAITargetPoint(engine::Vector3 point);
    void SetAiPathTarget(engine::Transform* target) { aiPathTarget = target; }
    bool IsAIArrivePosition() const;
    bool IsAIArriveEndOfPath() const;

protected:
    // From the second activation on (a revival, the return from culling): the tree of the moment.
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    engine::RunTime<engine::Handle<engine::Component>> dayNight_;  // the day/night state subscribed to
    engine::RunTime<engine::Handle<engine::Component>> values_;    // the value component subscribed to
    engine::RunTime<bool> awake_;                                  // has had its first activation
};

}  // namespace game
