/*
 * Runs the player's turn of each frame: Update first settles a pending teleport, then lets
 * walking, dashing, attacking and interacting read the input in that order. Move leaves the last
 * walking direction in attackDirTip, and Rush and CheckAttack aim by it, so a turn and a press in
 * the same frame agree. isRushing keeps Move out of a dash, while attacks stay possible in one.
 * Init must have run before input is read, and the areas in attackObjects report their hits back
 * through OnAttackSuccess.
 */
#include "game/actors/PlayerController.h"

#include <cmath>

#include "engine/platform/Haptics.h"
#include "engine/time/Time.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/PlayerActor.h"
#include "game/core/GM.h"
#include "game/core/InputPanelBase.h"

namespace game {

namespace {

// Squared lengths save the root: 0.2 means a stick pushed about 0.45, and kTurnInput's 0.1 about
// 0.32. A stick at (0.35, 0) has 0.1225, so it turns the direction without running.
constexpr float kRunningInput = 0.2f;  // squared stick length above which the model runs
constexpr float kTurnInput = 0.1f;     // squared stick length above which the direction follows it
constexpr float kFaceInput = 0.1f;     // |x| above which the facing follows the stick
constexpr float kHitShake = 0.5f;

engine::Animator* AnimOf(const ActorBase* actor) {
    return actor && actor->actorRenderer ? actor->actorRenderer->anim.Get() : nullptr;
}

// Turns `t` to look along `forward`; a direction without length keeps the rotation.
void SetForward(engine::Transform& t, engine::Vector3 forward) {
    if (forward.SqrMagnitude() > 0) t.SetRotation(engine::Quaternion::LookRotation(forward));
}

InputPanelBase* Panel() {
    return GM::ins ? GM::ins->inputPanel.Get() : nullptr;
}

}  // namespace

PlayerController::~PlayerController() = default;

// Null for an owner that is no PlayerActor. Without one, Move uses speed 0, Rush does nothing and
// CheckAttack counts with rate 1.
PlayerActor* PlayerController::playerActor() const {
    return dynamic_cast<PlayerActor*>(Actor());
}

void PlayerController::Init(ActorBase& owner) {
    ActorControllerBase::Init(owner);
    controls = std::make_unique<InputSystemControls>();
    inputMap = controls->Gaming();
    // Empty slots are skipped here but keep their place in the combo order.
    for (const auto& step : attackObjects)
        if (AttackObject* area = step.Get())
            area->OnAttackSuccessEvent.Add(this, &PlayerController::OnAttackSuccess);
    controls->Enable();
    inputMap.Enable();
}

void PlayerController::Update() {
    ActorControllerBase::Update();
    if (waitSetPosition) {
        // The jump is written while the mover is still off, and the frame ends here so that no
        // walking step is added to it.
        transform().SetPosition(setPosition);
        waitSetPosition = false;
        if (characterController) characterController->SetEnabled(true);
        return;
    }
    const ActorBase* a = Actor();
    if (!controls || !a || a->isDie || engine::Time::timeScale() <= 0) return;
    Move();
    Rush();
    CheckAttack();
    CheckEnteractive();
}

// A second call before the next Update replaces the first target.
void PlayerController::SetPosition(engine::Vector3 position) {
    waitSetPosition = true;
    if (characterController) characterController->SetEnabled(false);
    setPosition = position;
}

void PlayerController::Move() {
    if (isRushing) return;
    const engine::Vector2 v = inputMap.Move()->ReadValue<engine::Vector2>();
    const PlayerActor* player = playerActor();
    const PlayerValue* value = player ? player->playerActorValue() : nullptr;
    const float speed = value ? value->moveSpeed : 0;
    if (characterController) characterController->SimpleMove({v.x * speed, 0, v.y * speed});
    const float s = v.x * v.x + v.y * v.y;
    if (engine::Animator* anim = AnimOf(Actor())) anim->SetBool("Runing", s > kRunningInput);
    if (std::fabs(v.x) > kFaceInput) SetFaceDir(v.x > 0);
    if (s > kTurnInput && attackDirTip) SetForward(*attackDirTip, {v.x, 0, v.y});
}

void PlayerController::Rush() {
    ActorBase* a = Actor();
    const PlayerActor* player = playerActor();
    const PlayerValue* value = player ? player->playerActorValue() : nullptr;
    if (!a || !value) return;
    const double now = engine::Time::time();
    const double cd = static_cast<double>(value->rushCd);
    // During a dash lastRushDoneTime still belongs to the previous one, so this test alone would
    // let a second dash start; the isRushing check stops that. A press during the cooldown is not
    // remembered.
    if (engine::Time::Since(lastRushDoneTime) > engine::Time::Seconds(value->rushCd)) {
        SetRushCdFill(0);
        if (inputMap.Rush()->WasPressedThisFrame() && !isRushing) {
            isRushing = true;
            if (engine::Animator* anim = AnimOf(a)) {
                anim->Play("AttackKeep");
                anim->SetBool("Runing", false);
            }
            lastRushTime = now;
            if (rushEfx) rushEfx->Play();
            rushAudio.Play();
            if (rushEfxRenderer)
                rushEfxRenderer->flip = faceDirIsRight ? engine::Vector3{} : engine::Vector3{1, 0, 0};
            SetRushCdFill(1);
            a->invincible.Add(rushvIncibleLocker);
            isRushIncibleing = true;
        }
    } else {
        // Falls from 1 to 0 over the cooldown: with rushCd 2, half a second after the dash gives 1
        // - 0.25 = 0.75.
        SetRushCdFill(static_cast<float>(1 - (now - lastRushDoneTime) / cd));
    }
    if (!isRushing) return;
    if (characterController && attackDirTip)
        characterController->SimpleMove(attackDirTip->forward() * value->rushSpeed);
    // Overrides the 0 set above, as this dash's cooldown has not begun yet.
    SetRushCdFill(1);
    // With rushTime 0.5 the hold ends after 0.4 s and the dash after 0.5 s. Being tested first,
    // the hold is also released when one long frame passes both marks.
    if (isRushIncibleing &&
        engine::Time::Since(lastRushTime) > engine::Time::Seconds(kInvincibleShare * value->rushTime)) {
        a->invincible.Remove(rushvIncibleLocker);
        isRushIncibleing = false;
    }
    if (engine::Time::Since(lastRushTime) > engine::Time::Seconds(value->rushTime)) {
        isRushing = false;
        if (engine::Animator* anim = AnimOf(a)) anim->Play("Idle");
        if (rushEfx) rushEfx->Stop();
        lastRushDoneTime = now;
    }
}

void PlayerController::CheckAttack() {
    const double now = engine::Time::time();
    const bool buffered = engine::Time::Since(lastNoSuccessAttackInputTime) < kBufferSeconds;
    if (!inputMap.Attack()->WasPressedThisFrame() && !buffered) return;
    const PlayerActor* player = playerActor();
    const PlayerValue* value = player ? player->playerActorValue() : nullptr;
    const float rate = value ? value->attackRate : 1;
    if (const AttackObject* step = currentAttack.Get(); step && step->IsAttacking(rate)) {
        // Each refused try renews the time, so a press early in a 3 s step still counts when the
        // step ends, although the buffer lasts 1 s.
        lastNoSuccessAttackInputTime = now;
        return;
    }
    if (attackObjects.empty()) return;
    // With attackTime 0.4 the chain holds up to 0.9 s after the last start: a press at 0.8 takes
    // the next step, one at 1.0 takes step 0. Of three steps, index 2 leads to (2 + 1) % 3 = 0.
    const AttackObject* last = currentAttack.Get();
    // In ticks: the step's time and the reset window add up exactly.
    if (!last || engine::Time::ticks() - engine::Time::PointTicks(lastAttackTime) >
                     engine::Time::DurationTicks(last->attackTime) + kComboResetTicks)
        attackIndex = 0;
    else
        attackIndex = (attackIndex + 1) % static_cast<int>(attackObjects.size());
    currentAttack = attackObjects[static_cast<std::size_t>(attackIndex)];
    AttackObject* step = currentAttack.Get();
    // An empty slot starts nothing and leaves currentAttack empty, so the next try begins at step
    // 0.
    if (!step) return;
    if (attackDirTip) SetForward(step->transform(), attackDirTip->forward());
    step->Attack();
    lastAttackTime = now;
    // The press is used up; left in place it would start another step when this one ends.
    lastNoSuccessAttackInputTime = -999;
    if (engine::Animator* anim = AnimOf(Actor())) anim->Play("Attack");
}

void PlayerController::OnAttackSuccess() {
    if (GM* gm = GM::ins) gm->SetfreezeFrame(kHitStopSeconds);
    // A step without an effect has no direction to shake along.
    const engine::ParticleSystem* effect = currentAttack ? currentAttack->attackEffect.Get() : nullptr;
    if (effect && shakeSource) {
        engine::Vector3 d;
        if (attackIndex == 0 || attackIndex == 1)
            d = effect->transform().right();
        else if (attackIndex == 2)
            d = effect->transform().forward();
        shakeSource->GenerateImpulse(d * kHitShake);
    }
    engine::Haptics::Play(engine::HapticType::LightImpact);
}

void PlayerController::CheckEnteractive() {
    if (!inputMap.Interactive()->WasPressedThisFrame()) return;
    InteractiveObjectBase* obj = currentInteractiveObj.Get();
    if (!obj) return;
    if (GM* gm = GM::ins) gm->usefulAssets.buttonClickCommon.Play();
    obj->interactiveEvent.Raise();
}

void PlayerController::EnterInteractiveObj(InteractiveObjectBase& obj) {
    currentInteractiveObj = &obj;
    ShowInteractiveButton(true);
}

void PlayerController::OnExitInteractiveObj(InteractiveObjectBase& obj) {
    // Walking from A into B makes B current; leaving A afterwards must not take B's button away.
    if (currentInteractiveObj != &obj) return;
    currentInteractiveObj = nullptr;
    ShowInteractiveButton(false);
}

void PlayerController::SetRushCdFill(float fill) const {
    if (InputPanelBase* panel = Panel(); panel && panel->rushCd) panel->rushCd->SetFillAmount(fill);
}

void PlayerController::ShowInteractiveButton(bool shown) const {
    if (InputPanelBase* panel = Panel(); panel && panel->interactiveButton)
        panel->interactiveButton->SetActive(shown);
}

}  // namespace game
