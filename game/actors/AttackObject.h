#pragma once
// AttackObject: an attack area, the one way anything deals damage. Each swing tests its shape once
// against the actors' hit layer (GM's usefulAssets.ActorHitLayer) and sends a HitMessage to every
// actor found there whose group differs from the area's. A requested swing (Attack) plays its start
// effect and sound, waits `attackDelay` seconds of scaled time, then tests; a continuous area
// (`updateAttack`) swings every frame and never waits. The swing's damage is the one it started with.
//
// The shape is the box when one is set, else the sphere; an area with neither tests nothing. The test
// is centred on the collider's transform (its local centre offset is not used) and sized by the
// collider's size or radius times the x scale of this area's own world scale, on every axis.

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "game/actors/ActorBase.h"
#include "game/actors/AttackArea.h"
#include "game/actors/Group.h"
#include "game/core/AudioObject.h"
#include "game/core/MultiBool.h"

namespace game {

class AttackObject : public engine::Component, public AttackArea {
public:
    static constexpr bool kUpdates = true;
    engine::Handle<engine::BoxCollider> attackRange;           // (editor) the box; wins over the sphere
    engine::Handle<engine::SphereCollider> attackRangeSphere;  // (editor) used without a box
    engine::Handle<engine::ParticleSystem> attackEffect;  // (editor) may be none; plays as a swing starts
    // (editor) may be none; its object is cloned at each actor that accepts a hit, for 2 s of scaled time.
    engine::Handle<engine::ParticleSystem> attackHitEffect;
    float attackDamageMulti = 1;
    float attackDelay = 0;            // s of scaled time from a requested swing's start to its test
    bool updateAttack = false;        // continuous: one swing every frame while set
    engine::Handle<ActorBase> actor;  // (editor) the owner; none for bullets and traps
    float damage = 0;                 // the owner's damage, kept up to date; written by users without one
    Group group = Group::Friendly;    // the owner's group, copied before the first frame
    float attackTime = 0.4f;          // s of scaled time that IsAttacking reports after a swing starts
    AudioObject attackAudio;          // as a swing starts
    AudioObject hitAudio;             // once per swing that hit at least one actor
    VoidNullFunction OnAttackSuccessEvent;  // once per swing that hit at least one actor
    double lastAttackTime = 0;              // s of scaled time: the start of the last swing

    // Starts a swing as a routine on this object: deactivating or destroying it cancels a swing that
    // waits. A swing without a delay has tested before this returns.
    void Attack() override;
    // Less than attackTime x attackTimeScale seconds of scaled time since the last swing started.
    bool IsAttacking(float attackTimeScale) const;
    // damage = the owner's damage; nothing without an owner.
    void RefreshValue();
    // The swing routine that Attack starts.
    engine::Routine AttackIe();
    // Editor step when the area is added: the owner is the nearest actor on this object or above it.
    void Reset();

protected:
    // Makes the shapes triggers; with an owner, copies its damage and group and follows its refreshes.
    void Start() override;
    // A continuous area plays its start effect and sound each time it becomes active.
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Marks the start of a swing and returns its damage.
    float BeginSwing(bool requested);
    void Test(float swingDamage);
    void SpawnHitEffect(engine::Vector3 at);
};

}  // namespace game
