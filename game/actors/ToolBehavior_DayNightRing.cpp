/*
 * Turns day/night switches into a timed damage bonus on the player's values. Init hooks the switch
 * event, OnDayNightChange applies the bonus, and OnUpdate or OnRemove takes it back through
 * Revert.
 */
#include "game/actors/ToolBehavior_DayNightRing.h"

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/actors/PlayerValue.h"
#include "game/core/DayNightState.h"

namespace game {

void ToolBehavior_DayNightRing::Init(ToolObject& toolObjectBase) {
    ToolBehaviorBase::Init(toolObjectBase);
    dayNight = DayNightState::In(scene());
    // The cast also yields null for a missing state, so one test covers both cases.
    dayNightHost = dynamic_cast<engine::Component*>(dayNight);
    if (!dayNightHost) {
        dayNight = nullptr;
        engine::Log::Error("the day/night ring finds no day/night state in the scene; it gives no bonus");
        return;
    }
    dayNight->DayChangeEvent().Add(this, &ToolBehavior_DayNightRing::OnDayNightChange);
}

void ToolBehavior_DayNightRing::OnDayNightChange() {
    changeTime = engine::Time::time();
    isActive = true;
    // A new change replaces the earlier one of the same owner, so two switches give +5, not +10.
    if (PlayerValue* value = playerValue.Get())
        value->ChangeValueTemporary("damage", kDamageBonus, ValueChangeType::add, *this, true);
}

void ToolBehavior_DayNightRing::OnUpdate() {
    if (isActive && engine::Time::Since(changeTime) > kBonusSeconds) Revert();
}

void ToolBehavior_DayNightRing::OnRemove() {
    if (dayNightHost) dayNight->DayChangeEvent().Remove(this, &ToolBehavior_DayNightRing::OnDayNightChange);
    if (isActive) Revert();
}

void ToolBehavior_DayNightRing::Revert() {
    if (PlayerValue* value = playerValue.Get()) value->RevertValueTemporaty(*this, true);
    isActive = false;
}

}  // namespace game
