/*
 * Flies pooled bullets. StartBullet resets the state left by the previous flight, Update moves the
 * bullet, and range, blocking colliders and hits all finish in OnEnd. There isEnd acts as a latch,
 * since several of these can happen close together and the bullet must go back to its pool once.
 */
#include "game/actors/BulletBehavior.h"

#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/core/GM.h"

namespace game {

namespace {
constexpr float kEndEffectSeconds = 2;

PoolManager* Pools() {
    return GM::ins ? GM::ins->poolManager.get() : nullptr;
}
}  // namespace

const BulletBehavior* BulletBehavior::Template() {
    const GM* gm = GM::ins;
    if (!gm || !gm->usefulAssets.bulletPrefab) return nullptr;
    return gm->usefulAssets.bulletPrefab->Root().GetComponent<BulletBehavior>();
}

void BulletBehavior::StartBullet(const GunBehavior::BulletValue& value) {
    bulletValue = value;
    distance = 0;
    transform().SetLocalScale({value.size, value.size, value.size});
    efx = nullptr;
    if (PoolManager* pools = Pools(); pools && value.efx)
        efx = pools->Get(&value.efx->Root(), &transform(), transform().position());
    if (AttackObject* area = attackObject.Get()) {
        area->updateAttack = true;
        area->group = value.group;
        area->damage = value.damage;
        // A reused bullet's area still holds the listener of its last flight; clearing first
        // leaves exactly one.
        area->OnAttackSuccessEvent.Clear();
        area->OnAttackSuccessEvent.Add(this, &BulletBehavior::OnAttackSuccess);
    }
    isEnd = false;
}

void BulletBehavior::Update() {
    if (isEnd) return;
    const float step = bulletValue.speed * engine::Time::deltaTime();
    transform().Translate(transform().forward() * step);
    distance += step;
    // At speed 5 and range 20 the flight lasts about 4 s; a bullet at exactly 20 units flies one
    // more step.
    if (distance > bulletValue.lifeDistance) OnEnd();
}

void BulletBehavior::OnAttackSuccess() {
    if (!bulletValue.canPass) OnEnd();
}

void BulletBehavior::OnTriggerEnter(engine::Collider& other) {
    if (engine::Physics::InLayerMask(other.gameObject().layer(), blockLayer)) OnEnd();
}

void BulletBehavior::OnEnd() {
    if (isEnd) return;
    if (AttackObject* area = attackObject.Get()) area->updateAttack = false;
    isEnd = true;
    PoolManager* pools = Pools();
    // The effect goes back under the same prefab key it was fetched with, and before the bullet it
    // is attached to is recycled.
    if (pools && efx && bulletValue.efx) pools->Recycle(&bulletValue.efx->Root(), efx.Get());
    efx = nullptr;
    if (pools && bulletValue.endEfx) {
        const engine::SceneObject* prefab = &bulletValue.endEfx->Root();
        // Has no parent, so it can play on after the bullet is back in its pool.
        if (engine::SceneObject* end = pools->Get(prefab, nullptr, transform().position()))
            pools->Recycle(prefab, end, kEndEffectSeconds);
    }
    // Kept last: once recycled, the bullet may be handed out for another flight.
    if (pools) pools->RecycleCompont<BulletBehavior>(Template(), this);
}

}  // namespace game
