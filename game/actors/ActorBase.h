#pragma once
// ActorBase: every creature that can be hit (the player, each enemy). It holds health and decides
// which hits count: a hit is refused while any owner holds `invincible`, while the actor is dead, and
// until strictly more than its `behitInvincible` seconds of scaled time have passed since its last
// accepted hit. An accepted hit costs damage x `behitDamageScale`, shows a damage number with the
// damage as sent, then either kills (Die) or flashes the models. Its companions are its value
// component, its controller and the renderers of its models, on its object or below it.

#include <optional>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "game/actors/ActorValue.h"
#include "game/actors/HitMessage.h"
#include "game/core/MultiBool.h"

namespace game {

class ActorRenderer;
class ActorControllerBase;

class ActorBase : public engine::Component {
public:
    ActorBase() = default;
    // A copy takes the editor data (its companions); it starts as a fresh, uninitialised actor.

    engine::Handle<ActorValue> actorValue;  // (editor)
    engine::RunTime<float> currentHealth;   // set by Init; the killing hit may leave it below 0
    engine::RunTime<MultiBool> invincible;  // while any owner holds it, every hit is refused
    engine::RunTime<bool> isDie;
    engine::Handle<ActorRenderer> actorRenderer;          // (editor) the shown model; mirrored to face
    engine::Handle<ActorControllerBase> actorController;  // (editor)
    engine::RunTime<std::vector<engine::Handle<engine::MeshRenderer>>>
        meshRenderers;                           // what the hit flash tints; by Init
    engine::RunTime<MultiBool> disableBeatBack;  // while any owner holds it, the actor is never knocked back
    engine::RunTime<double, -999> lastHitTime;   // seconds of scaled time of the last accepted hit
    engine::RunTime<std::optional<HitMessage>> lastHitMessage;  // the last accepted hit
    VoidNullFunction OnHpChangeEvent;                           // whenever health may have changed
    VoidNullFunction OnHitEvent;  // after each accepted hit, the killing one too
    static engine::WaitForSecondsRealtime HitFlashStep();
    // Every step of every flash waits on it: 0.03 s of real time.
    engine::RunTime<engine::WaitForSecondsRealtime, &ActorBase::HitFlashStep> hitWait;

    // Alive, at full health, with its companions bound. Overrides call it first.
    virtual void Init();
    // True when the hit is accepted; a refused hit leaves no trace.
    bool TakeDamage(const HitMessage& hitMessage);
    // Heals (or hurts, with a negative value) within [0, maxHealth]; never kills nor revives.
    void AddHp(float hp);
    // Marks the actor dead. Overrides add their death sequences.
    virtual void Die();
    // In the knock-back window: less than `beatBackTime` seconds of scaled time since the last
    // accepted hit, unless `disableBeatBack` is held.
    bool IsBeatBacking() const;
    // The hit flash: two rounds of "_BeHit" 0.8 then 0 on every renderer, 0.03 s of real time each.
    engine::Routine TackDamageIe();

protected:
    // A flash cut short by deactivation would leave the models tinted: they are cleared here.
    void OnDisable() override;

private:
    void SetBeHit(float value);

    engine::RunTime<bool> tinted_;  // the renderers show the flash now
};

}  // namespace game
