/*
 * Runs an actor's life from Init through hits to death. TakeDamage filters a hit, lowers health
 * and then either calls the virtual Die or starts the flash routine, which tints the renderers
 * gathered by Init. The time stamp it leaves in lastHitTime drives both the refusal window and
 * IsBeatBacking. Init must come first, since it sets the health and fills the renderer list.
 */
#include "game/actors/ActorBase.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/render/DamageNumber.h"
#include "engine/time/Time.h"
#include "game/actors/ActorControllerBase.h"
#include "game/actors/ActorRenderer.h"
#include "game/core/GM.h"

namespace game {

engine::WaitForSecondsRealtime ActorBase::HitFlashStep() {
    return engine::WaitForSecondsRealtime{0.03f};
}

namespace {
constexpr const char* kBeHit = "_BeHit";
const engine::Vector3 kDamageTextOffset{0, 1, -0.2f};
}  // namespace

void ActorBase::Init() {
    isDie = false;
    if (!actorValue) engine::Log::Error("ActorBase \"" + gameObject().name() + "\" has no ActorValue");
    currentHealth = actorValue ? actorValue->maxHealth : 0;
    // Emptied first, so a repeated Init does not list a renderer twice.
    meshRenderers.clear();
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
        meshRenderers.emplace_back(r);
    if (actorValue) actorValue->Init();
    if (actorController) actorController->Init(*this);
    for (ActorRenderer* r : GetComponentsInChildren<ActorRenderer>(true)) r->Init(*this);
    OnHpChangeEvent.Raise();
}

bool ActorBase::TakeDamage(const HitMessage& hitMessage) {
    if (invincible.Value() || isDie || !actorValue) return false;
    const double now = engine::Time::time();
    // Strictly more than the window: with a window of 0 a second hit in the same frame is refused.
    if (engine::Time::Since(lastHitTime) <= engine::Time::Seconds(actorValue->behitInvincible)) return false;
    lastHitMessage = hitMessage;
    // With 100 health, damage 30 and scale 0.5 leave 85, while the number shown is 30.
    currentHealth -= hitMessage.damage * actorValue->behitDamageScale;
    if (GM* gm = GM::ins; gm && gm->usefulAssets.damageText) {
        if (auto* number = gm->usefulAssets.damageText->Root().GetComponent<engine::DamageNumber>()) {
            number->Spawn(transform().position() + kDamageTextOffset, hitMessage.damage);
            engine::Log::Info(fmt::format("hit: {} {}", gameObject().name(), hitMessage.damage));
        }
    }
    // Stamped before Die and the events, so their handlers already see the knock-back window of
    // this hit.
    lastHitTime = now;
    if (currentHealth <= 0)
        Die();
    else if (gameObject().activeInHierarchy())
        engine::StartRoutine(*this, TackDamageIe());
    OnHitEvent.Raise();
    OnHpChangeEvent.Raise();
    return true;
}

void ActorBase::AddHp(float hp) {
    const float maxHealth = actorValue ? actorValue->maxHealth : 0;
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered
    // bounds. At 90 of 100, adding 20 gives 100.
    currentHealth = std::clamp(currentHealth + hp, 0.0f, std::max(0.0f, maxHealth));
    OnHpChangeEvent.Raise();
}

void ActorBase::Die() {
    isDie = true;
    engine::Log::Info("death: " + gameObject().name());
}

bool ActorBase::IsBeatBacking() const {
    if (disableBeatBack.Value() || !actorValue) return false;
    // Strictly less, so a beatBackTime of 0 never knocks back.
    return engine::Time::Since(lastHitTime) < engine::Time::Seconds(actorValue->beatBackTime);
}

// Four waits of 0.03 s make a full flash last about 0.12 s, whatever the time scale.
engine::Routine ActorBase::TackDamageIe() {
    for (int round = 0; round < 2; ++round) {
        SetBeHit(0.8f);
        co_await hitWait;
        SetBeHit(0);
        co_await hitWait;
    }
}

void ActorBase::SetBeHit(float value) {
    for (const auto& r : meshRenderers)
        if (r) r->material().SetFloat(kBeHit, value);
    tinted_ = value != 0;
}

void ActorBase::OnDisable() {
    if (tinted_) SetBeHit(0);
}

}  // namespace game
