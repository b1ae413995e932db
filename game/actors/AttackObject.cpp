/*
 * Runs a swing in two halves: BeginSwing stamps the start time and fixes the damage, then Test
 * looks for colliders in the shape and hands out the hits. A requested swing joins the halves in
 * the AttackIe routine, with the delay between them, while a continuous area joins them in Update.
 * With an owner, damage and group come from its value component, which Start subscribes to and
 * OnDestroy leaves.
 */
#include "game/actors/AttackObject.h"

#include <cmath>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/core/GM.h"

namespace game {

namespace {
const engine::Vector3 kHitEffectOffset{0, 2, -0.5f};
constexpr float kHitEffectSeconds = 2;
}  // namespace

void AttackObject::Reset() {
    actor = GetComponentInParent<ActorBase>(true);
}

void AttackObject::Start() {
    if (attackRange) attackRange->isTrigger = true;
    if (attackRangeSphere) attackRangeSphere->isTrigger = true;
    // Without an owner, damage and group stay as their users wrote them and there is no refresh to
    // follow.
    if (!actor || !actor->actorValue) return;
    damage = actor->actorValue->damage;
    group = actor->actorValue->group;
    RefreshValue();
    actor->actorValue->OnValueRefreshEvent.Add(this, &AttackObject::RefreshValue);
}

void AttackObject::OnEnable() {
    if (!updateAttack) return;
    if (attackEffect) attackEffect->Play();
    attackAudio.Play();
}

void AttackObject::Update() {
    // A continuous swing never waits, so it runs here whole rather than as a routine.
    if (updateAttack) Test(BeginSwing(false));
}

void AttackObject::OnDestroy() {
    if (actor && actor->actorValue)
        actor->actorValue->OnValueRefreshEvent.Remove(this, &AttackObject::RefreshValue);
}

void AttackObject::Attack() {
    engine::StartRoutine(*this, AttackIe());
}

engine::Routine AttackObject::AttackIe() {
    // On a continuous area, Attack is one extra swing without delay or start effect, as OnEnable
    // has already played that.
    const bool requested = !updateAttack;
    const float swingDamage = BeginSwing(requested);
    // The damage was read before this wait, so a value refresh during the delay changes later
    // swings only.
    if (requested && attackDelay > 0) co_await engine::WaitForSeconds{attackDelay};
    Test(swingDamage);
}

bool AttackObject::IsAttacking(float attackTimeScale) const {
    // With attackTime 0.4 and a scale of 0.5, a swing counts as under way for 0.2 s.
    return engine::Time::Since(lastAttackTime) < engine::Time::Seconds(attackTime * attackTimeScale);
}

void AttackObject::RefreshValue() {
    if (actor && actor->actorValue) damage = actor->actorValue->damage;
}

float AttackObject::BeginSwing(bool requested) {
    lastAttackTime = engine::Time::time();
    RefreshValue();
    if (requested) {
        if (attackEffect) attackEffect->Play();
        attackAudio.Play();
    }
    return damage;
}

void AttackObject::Test(float swingDamage) {
    const GM* gm = GM::ins;
    // Without a GM the mask is 0, which selects no layer, so the swing hits nothing.
    const int mask = gm ? gm->usefulAssets.ActorHitLayer : 0;
    // A mirrored parent gives a negative x scale; the area is as large either way.
    const float s = std::fabs(transform().lossyScale().x);
    std::vector<engine::Collider*> found;
    if (const engine::BoxCollider* box = attackRange.Get()) {
        const engine::Transform& t = box->transform();
        // The box test takes half extents: a size of 2 under a scale of 3 reaches 3 units each way
        // from the centre.
        found = engine::Physics::OverlapBox(t.position(), box->size * (s * 0.5f), t.rotation(), mask);
    } else if (const engine::SphereCollider* sphere = attackRangeSphere.Get()) {
        found = engine::Physics::OverlapSphere(sphere->transform().position(), sphere->radius * s, mask);
    } else {
        return;
    }
    const engine::Vector3 from = transform().position();
    bool hit = false;
    for (engine::Collider* collider : found) {
        // Colliders on the actor's own object only: a child without an actor of its own is skipped.
        ActorBase* target = collider->gameObject().GetComponent<ActorBase>();
        if (!target || !target->actorValue || target->actorValue->group == group) continue;
        // Flattened to the ground but not normalised: its length carries the distance, which
        // EnemyController turns into knock-back speed.
        engine::Vector3 direction = target->transform().position() - from;
        direction.y = 0;
        // One swing passes no time, so a second collider of an actor that accepted is refused.
        if (!target->TakeDamage({attackDamageMulti * swingDamage, direction, group})) continue;
        hit = true;
        SpawnHitEffect(collider->transform().position());
    }
    if (!hit) return;
    hitAudio.Play();
    // Raised after the loop, so a listener that ends the attack, as a bullet does, cannot do so
    // while hits are still being handed out.
    if (OnAttackSuccessEvent.HasListeners()) OnAttackSuccessEvent.Raise();
}

void AttackObject::SpawnHitEffect(engine::Vector3 at) {
    const engine::ParticleSystem* effect = attackHitEffect.Get();
    if (!effect) return;
    // The clone gets no parent, so it stays where the hit landed when the area or the actor moves
    // on.
    engine::SceneObject& clone = scene().Instantiate(effect->gameObject(), nullptr);
    clone.transform().SetPosition(at + kHitEffectOffset);
    clone.SetActive(true);
    scene().Destroy(clone, kHitEffectSeconds);
}

}  // namespace game
