#pragma once
// The bases of the enemies' tree tasks. Each binds its task to its enemy when the tree initialises
// it: `selfActor` is the blackboard variable "selfActor" taken as an EnemyActor (the enemy
// controller writes it before any tree starts); an empty or missing variable leaves it empty, and
// every task then does nothing and ends. Tasks act on scaled time.

#include <string>

#include "engine/ai/Task.h"
#include "engine/anim/Animator.h"
#include "game/actors/EnemyActor.h"
#include "game/actors/EnemyController.h"

namespace game {

// What both bases share.
class EnemyTaskLinks {
public:
    // The player's actor (GM::playerActor); none without one.
    static ActorBase* GetPlayerActor();

protected:
    EnemyController* Controller() const { return selfActor ? selfActor->enemyController() : nullptr; }
    // The animator of the enemy's shown model; it changes when the day or night model is swapped in.
    engine::Animator* Anim() const;
    void BindSelf(const engine::Task& task);

    engine::Handle<EnemyActor> selfActor;
};

class EnemyTaskBase : public engine::ActionTask, public EnemyTaskLinks {
protected:
    std::string OnInit() override;
};

class EnemyConditionBase : public engine::ConditionTask, public EnemyTaskLinks {
protected:
    std::string OnInit() override;
};

}  // namespace game
