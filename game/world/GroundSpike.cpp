/*
 * Trigger contact passes a cool-down and a player check, then starts a routine whose time stamp
 * holds off further starts.
 */
#include "game/world/GroundSpike.h"

#include "engine/time/Time.h"
#include "game/actors/AttackArea.h"
#include "game/world/LevelPlayer.h"

namespace game {

void GroundSpike::OnTriggerStay(engine::Collider& other) {
    // With lastAttackTime still 0 and attackCd 2, contact up to time 2 starts nothing.
    if (engine::Time::Since(lastAttackTime) <= engine::Time::Seconds(attackCd)) return;
    if (!LevelPlayer::IsPlayerObject(other.gameObject())) return;
    engine::StartRoutine(*this, AttackRoutine(this));
}

engine::Routine GroundSpike::AttackRoutine(GroundSpike* self) {
    self->lastAttackTime = engine::Time::time();
    if (engine::Animator* a = self->anim.Get()) a->Play(kWarnState);
    co_await engine::WaitForSeconds{self->waitTime};
    // Looked up again, as the animator may have gone during the wait.
    if (engine::Animator* a = self->anim.Get()) a->Play(kStrikeState);
    if (auto* area = dynamic_cast<AttackArea*>(self->attackObject.Get())) area->Attack();
}

}  // namespace game
