#pragma once
// GroundSpike (地刺): a spike trap. In every physics step in which the player actor's object stays in
// a trigger collider of the trap, and more than `attackCd` seconds of scaled time have passed since the
// last start, the trap starts: it plays its warning state, waits `waitTime` seconds of scaled time,
// plays its strike state and swings its attack area. The cool-down counts from the start of the
// warning, so with `attackCd` below `waitTime` a second start may come before the first strike.
// Everything stands still while the time scale is 0.

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"

namespace game {

class GroundSpike : public engine::Component, public engine::TriggerListener {
public:
    static constexpr const char* kWarnState = "地刺准备";
    static constexpr const char* kStrikeState = "地刺攻击";

    engine::Handle<engine::Animator> anim;  // (editor) plays the warning and the strike
    float attackCd = 0;  // (editor) s of scaled time that must pass, strictly, between starts
    float waitTime = 0;  // (editor) s of scaled time from the warning to the strike
    engine::Handle<engine::Component> attackObject;  // (editor) the attack area that strikes; an AttackArea
    double lastAttackTime = 0;                       // s of scaled time at the last start

    void OnTriggerStay(engine::Collider& other) override;

private:
    // The routine of one start, hosted on the trap: it ends with the trap's object.
    static engine::Routine AttackRoutine(GroundSpike* self);
};

}  // namespace game
