/*
 * Carries an enemy through life, death and revival, with the death split in two. Die starts the
 * effects, the dissolve tween and the drop at once; SetDieState(true) follows when the tween
 * completes and then hides the object and marks the record dead. Init looks the record up by id
 * and applies it through the same SetDieState, so the flag, the record and the object change
 * together.
 */
#include "game/actors/EnemyActor.h"

#include "engine/platform/Log.h"
#include "game/actors/ActorControllerBase.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/EnemyController.h"
#include "game/actors/EnemyWorld.h"
#include "game/actors/Loot.h"
#include "game/core/GM.h"

namespace game {

namespace {
constexpr const char* kBeHit = "_BeHit";
constexpr const char* kHide = "_Hide";
const engine::Vector3 kDieEffectOffset{0, 1.5f, 0};
const engine::Vector3 kLootOffset{0, 0.5f, 0};
constexpr float kDieEffectSeconds = 2;
}  // namespace

EnemyController* EnemyActor::enemyController() const {
    return dynamic_cast<EnemyController*>(actorController.Get());
}

// The height is left out: "Slime" at x 1.5, z -2 becomes "Slime15000_-20000". Init uses the
// position of that moment, so a revival must put the enemy back at its start first, or it gets
// another record. Enemies with the same name, x and z share one.
std::string EnemyActor::MakeActorId(const std::string& name, engine::Vector3 position) {
    const float x = position.x * 10000.0f;
    const float z = position.z * 10000.0f;
    return name + std::to_string(Expand::SaturateToInt(x)) + "_" + std::to_string(Expand::SaturateToInt(z));
}

void EnemyActor::Init() {
    // A revival during the dissolve: the dying enemy must not be hidden and saved dead after it.
    if (dissolve_) dissolve_->Kill();
    dissolve_.reset();
    ActorBase::Init();
    actorId = MakeActorId(gameObject().name(), transform().position());
    isDie = false;
    saveOwner_ = GM::ins ? GM::ins->sceneSaveData : nullptr;
    if (saveOwner_) {
        // A record already there is kept, and a new one is made only for an unknown id. The
        // pointer leads into the world state, which saveOwner_ keeps alive even if GM moves to
        // another.
        saveData = &saveOwner_->enemySaveDatas.try_emplace(actorId).first->second;
    } else {
        engine::Log::Error("EnemyActor " + actorId + ": there is no world state, its death is not kept");
        ownRecord_ = EnemySaveData{};
        saveData = &ownRecord_;
    }
    if (saveData->isDie) isDie = true;
    SetDieState(isDie);
    // Init runs again at a revival; removing first keeps this to one subscription.
    OnHpChangeEvent.Remove(this, &EnemyActor::RefreshHpBar);
    OnHpChangeEvent.Add(this, &EnemyActor::RefreshHpBar);
    RefreshHpBar();
}

void EnemyActor::SetDieState(bool dead) {
    isDie = dead;
    if (saveData) saveData->isDie = dead;
    if (hpBar) {
        if (engine::Transform* bar = hpBar->transform().Parent()) bar->gameObject().SetActive(!dead);
    }
    // Reactivating a hidden enemy also runs its controller's OnEnable, which restarts the
    // behaviour tree.
    gameObject().SetActive(!dead);
    SetDissolve(0);
    if (saveOwner_) saveOwner_->Save();
}

void EnemyActor::RefreshHpBar() {
    if (!hpBar) return;
    const float maxHealth = actorValue ? actorValue->maxHealth : 0;
    // 30 of 120 health fills 0.25 of the bar; a maximum of 0 shows it empty instead of dividing by
    // zero.
    hpBar->SetFillAmount(maxHealth > 0 ? currentHealth / maxHealth : 0);
}

void EnemyActor::TriggerWaring() {
    if (warningAnim) warningAnim->Play(kWarningState);
}

void EnemyActor::ShowModel(engine::Component* renderer) {
    actorRenderer = dynamic_cast<ActorRenderer*>(renderer);
    if (actorController) actorController->SetFaceDir(actorController->faceDirIsRight);
}

void EnemyActor::Die() {
    ActorBase::Die();
    GM* gm = GM::ins;
    if (gm && gm->poolManager && gm->usefulAssets.commonDie) {
        const engine::SceneObject* prefab = &gm->usefulAssets.commonDie->Root();
        if (engine::SceneObject* effect =
                gm->poolManager->Get(prefab, nullptr, transform().position() + kDieEffectOffset))
            gm->poolManager->Recycle(prefab, effect, kDieEffectSeconds);
    }
    if (gm) gm->usefulAssets.commonDieAudio.Play();
    if (hpBar) {
        if (engine::Transform* bar = hpBar->transform().Parent()) bar->gameObject().SetActive(false);
    }
    dissolve_ = engine::Tweens::To(
        *this, [] { return 0.0f; }, [this](float v) { SetDissolve(v); }, 1.0f, kDissolveSeconds);
    dissolve_->SetEase(engine::Ease::Linear);
    dissolve_->OnComplete([this] {
        dissolve_.reset();
        SetDieState(true);
    });
    Drop();
}

void EnemyActor::Drop() {
    const bool byDay = IsDayIn(scene());
    const std::vector<ItemWeight>& table = byDay ? dayDropConfigs : nightDropConfigs;
    if (table.empty()) {
        engine::Log::Error("EnemyActor " + actorId + ": its " + (byDay ? "day" : "night") +
                           " drop table is empty, nothing drops");
        return;
    }
    const ItemWeight picked = Expand::GetRandom(table, false);
    // An entry without an id is how a table gives a chance of no loot while still taking part in
    // the weighted draw.
    if (picked.id.empty()) return;
    Loot::CreatLoot(picked.id, transform().position() + kLootOffset);
}

void EnemyActor::SetDissolve(float v) {
    for (const auto& r : meshRenderers) {
        if (!r) continue;
        // Halfway through the dissolve _BeHit is 1 and _Hide is 0.5. Passing 0 clears both, which
        // a revived enemy needs to look whole again.
        r->material().SetFloat(kBeHit, 2 * v);
        r->material().SetFloat(kHide, v);
    }
}

}  // namespace game
