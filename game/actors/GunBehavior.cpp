/*
 * Fires one pooled bullet per muzzle with the shooter's stats of that moment. Start finds the
 * shooter and stores the effect templates, which RefreshValue leaves alone; each shot then
 * refreshes the numbers before it hands bulletValue to the bullets.
 */
#include "game/actors/GunBehavior.h"

#include "game/actors/BulletBehavior.h"
#include "game/core/GM.h"

namespace game {

void GunBehavior::Start() {
    actor = GetComponentInParent<ActorBase>();
    bulletValue.endEfx = bulletEndEfx;
    bulletValue.efx = bulletEfx;
}

void GunBehavior::RefreshValue() {
    // Without a shooter or its values, bulletValue keeps what it held and Shoot still fires with
    // it.
    if (!actor || !actor->actorValue) return;
    const ActorValue& v = *actor->actorValue;
    bulletValue.damage = v.damage;
    bulletValue.group = v.group;
    bulletValue.speed = v.bulletSpeed;
    bulletValue.size = v.bulletSize;
    bulletValue.lifeDistance = v.bulletLifeDistance;
}

void GunBehavior::Shoot(engine::Vector3 dir) {
    const engine::Vector3 flat{dir.x, 0, dir.z};
    if (flat.Normalized() != engine::Vector3::Zero())
        transform().SetRotation(engine::Quaternion::LookRotation(flat));
    Shoot();
}

void GunBehavior::Shoot() {
    RefreshValue();
    GM* gm = GM::ins;
    if (!gm || !gm->poolManager) return;
    const BulletBehavior* prefab = BulletBehavior::Template();
    for (const auto& point : gunPoints) {
        const GunPoint* muzzle = point.Get();
        if (!muzzle) continue;
        BulletBehavior* bullet = gm->poolManager->GetGameObjectWithCompont<BulletBehavior>(prefab, nullptr);
        if (!bullet) continue;
        if (muzzle->shootEfx) muzzle->shootEfx->Play();
        // Placed and turned before StartBullet, so the flight begins at the muzzle and not
        // wherever the pool handed the bullet over.
        bullet->transform().SetPosition(muzzle->transform().position());
        bullet->transform().SetRotation(muzzle->transform().rotation());
        bullet->StartBullet(bulletValue);
    }
}

}  // namespace game
