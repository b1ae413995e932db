/*
 * Points the enemy's actor at the renderer for the current state, as the last step of each
 * OnDayChange, including the one from Start.
 */
#include "game/world/DayNightObjForEnemy.h"

#include "engine/platform/Log.h"
#include "game/actors/DayNightActor.h"
#include "game/actors/EnemyManagerBase.h"
#include "game/core/GM.h"

namespace game {

void DayNightObjForEnemy::OnChangeDone() {
    auto* enemy = dynamic_cast<DayNightActor*>(actor.Get());
    const EnemyManagerBase* registry = GM::ins ? GM::ins->enemyManager.Get() : nullptr;
    // The order matters: a successful cast shows that actor is set before it is dereferenced.
    if (!enemy || !registry || !registry->IsRegistered(*actor)) {
        if (!reported_)
            engine::Log::Error("DayNightObjForEnemy " + gameObject().name() +
                               ": its enemy was never registered, the model is not switched");
        reported_ = true;
        return;
    }
    // Defaults to day without a setup, matching OnDayChange.
    const bool isDay = GM::ins->sceneSetup ? GM::ins->sceneSetup->isDay : true;
    enemy->ShowModel(isDay ? dayRenderer.Get() : nightRenderer.Get());
}

}  // namespace game
