/*
 * Heals the player from an attack event of one combo step. Init finds the step and subscribes,
 * AttackSuccess heals on each raise, and OnRemove unsubscribes from the same step, which is kept
 * in a handle in between.
 */
#include "game/actors/ToolBehavior_BloodPendant.h"

#include "engine/platform/Log.h"
#include "game/actors/AttackObject.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/core/GM.h"

namespace game {

void ToolBehavior_BloodPendant::Init(ToolObject& toolObjectBase) {
    ToolBehaviorBase::Init(toolObjectBase);
    const PlayerController* controller = playerController ? playerController->playerController() : nullptr;
    // Index 2 needs at least three entries; a shorter list, an empty entry or an absent controller
    // all end in the logged branch below.
    AttackObject* step = controller && controller->attackObjects.size() > kStep
                             ? controller->attackObjects[kStep].Get()
                             : nullptr;
    if (!step) {
        engine::Log::Error("the blood pendant finds no third combo step on the player; it heals on no hit");
        return;
    }
    hooked = step;
    step->OnAttackSuccessEvent.Add(this, &ToolBehavior_BloodPendant::AttackSuccess);
}

void ToolBehavior_BloodPendant::OnRemove() {
    // The handle is empty when Init found no step or the step is gone, so there is nothing to
    // unsubscribe from.
    if (AttackObject* step = hooked.Get())
        step->OnAttackSuccessEvent.Remove(this, &ToolBehavior_BloodPendant::AttackSuccess);
    hooked = nullptr;
}

void ToolBehavior_BloodPendant::AttackSuccess() {
    if (PlayerActor* player = GM::ins ? GM::ins->playerActor.Get() : nullptr) player->AddHp(kHeal);
}

}  // namespace game
