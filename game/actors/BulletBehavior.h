#pragma once
// BulletBehavior: the component on the bullet template (GM's usefulAssets.bulletPrefab). A bullet flies
// straight along its forward direction on scaled time while its attack area swings every frame, and
// ends when it has flown farther than its range, when a collider on one of its blocking layers enters
// its trigger, or (unless it passes through) when its area hits an actor. It then goes back to the
// component pool with its flying effect; ending twice does nothing the second time.
//
// Trigger events come from every other object's collider, the bullet's own children included: keep
// the bullet's parts off its blocking layers.

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/actors/AttackObject.h"
#include "game/actors/GunBehavior.h"

namespace game {

class BulletBehavior : public engine::Component, public engine::TriggerListener {
public:
    static constexpr bool kUpdates = true;
    GunBehavior::BulletValue bulletValue;       // this flight's copy
    float distance = 0;                         // units flown
    engine::Handle<engine::SceneObject> efx;    // the flying effect from the pool, a child while it flies
    engine::Handle<AttackObject> attackObject;  // (template) the bullet's attack area
    int blockLayer = 0;                         // (template) layer mask of what stops the bullet
    bool isEnd = false;

    // Starts a flight from where the bullet stands: scales it by the value's size and makes its area
    // continuous with the value's group and damage, ending the bullet on its hits.
    void StartBullet(const GunBehavior::BulletValue& value);
    void OnEnd();
    // The area's hit: ends the bullet unless it passes through.
    void OnAttackSuccess();
    void OnTriggerEnter(engine::Collider& other) override;

    // The template's component, the key of the bullets' pool; none without a template.
    static const BulletBehavior* Template();

protected:
    void Update() override;
};

}  // namespace game
