/*
 * Registers the scene's enemies once and then works on that fixed list through handles that may
 * come back empty. Init must run first, since it caches the player's transform and the squared
 * distance that culling compares against. Update walks the list a few entries per frame with
 * currentIndex as its cursor, while the mass revival and the queries walk it from the start.
 */
#include "game/actors/EnemyManager.h"

#include "game/actors/EnemyActor.h"
#include "game/actors/EnemyController.h"
#include "game/actors/EnemyWorld.h"
#include "game/core/GM.h"
#include "game/save/MapSaveData.h"

namespace game {

void EnemyManager::Init() {
    const ActorBase* p = FindPlayer();
    player = p ? &p->transform() : nullptr;
    hideDistanceSqr = hideDistance * hideDistance;
    for (EnemyActor* enemy : scene().FindObjectsOfType<EnemyActor>()) {
        enemies.emplace_back(enemy);
        // Hits on a dead enemy are refused, so the one accepted hit after which it is dead is its death.
        enemy->OnHitEvent.Add(*this, [this, e = engine::Handle<EnemyActor>(enemy)] {
            if (e && e->isDie) ++kills_;
        });
    }
    // Runs as a second pass, so whatever an enemy's Init sets off already finds the whole list
    // registered.
    for (const auto& enemy : enemies)
        if (enemy) enemy->Init();
}

void EnemyManager::Update() {
    const auto count = static_cast<int>(enemies.size());
    if (count == 0 || enemiesPerFrame <= 0) return;
    for (int step = 0; step < enemiesPerFrame; ++step) {
        // With 7 enemies and 5 steps, one frame culls 0 to 4 and the next 5, 6, 0, 1, 2.
        if (currentIndex >= count) currentIndex = 0;
        if (EnemyActor* enemy = enemies[static_cast<std::size_t>(currentIndex)].Get()) Cull(*enemy);
        ++currentIndex;
    }
}

void EnemyManager::Cull(EnemyActor& enemy) const {
    // Culling never brings the dead back.
    if (enemy.isDie) return;
    engine::Transform& t = enemy.transform();
    const engine::Vector3 p = t.position();
    if (p.y < kFallenBelow) t.SetPosition({p.x, kLiftTo, p.z});
    const engine::Transform* target = player.Get();
    if (!target) return;
    const engine::Vector3 q = target->position();
    // The enemy's height counts as 0 and the player's whole height counts: a player high above the
    // enemies sees them hidden.
    const float dx = q.x - p.x, dz = q.z - p.z;
    // At a hideDistance of 60 the limit is 3600: a player 30 away and 55 up gives 900 + 3025 =
    // 3925, so the enemy is hidden.
    const float d2 = dx * dx + q.y * q.y + dz * dz;
    enemy.gameObject().SetActive(d2 <= hideDistanceSqr);
}

void EnemyManager::RebirthAllEnemy() {
    for (const auto& enemy : enemies)
        if (enemy && !enemy->isBoss && enemy->saveData) enemy->saveData->isDie = false;
    if (GM::ins && GM::ins->sceneSaveData) GM::ins->sceneSaveData->Save();
    for (const auto& handle : enemies) {
        EnemyActor* enemy = handle.Get();
        if (!enemy) continue;
        // Moved before Init, because the controller's Init records the current place as
        // initPosition; otherwise the place of death would become the new start.
        if (const EnemyController* controller = enemy->enemyController())
            enemy->transform().SetPosition(controller->initPosition);
        enemy->Init();
    }
    if (OnRebirthAllEnemyEvent.HasListeners()) OnRebirthAllEnemyEvent.Raise();
}

bool EnemyManager::IsRegistered(const engine::Component& actor) const {
    for (const auto& enemy : enemies)
        if (enemy.Get() == &actor) return true;
    return false;
}

int EnemyManager::AliveCount() const {
    int alive = 0;
    for (const auto& enemy : enemies)
        if (enemy && !enemy->isDie) ++alive;
    return alive;
}

}  // namespace game
