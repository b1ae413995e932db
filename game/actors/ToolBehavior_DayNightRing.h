#pragma once
// ToolBehavior_DayNightRing: the day/night ring ("昼夜魔戒"). Every day/night switch, in either
// direction, gives the player +5 damage for 5 s of scaled time; a switch during the bonus restarts the
// 5 s, and the bonus never stacks. Taking the ring off drops the bonus at once.

#include <cstdint>

#include "game/actors/ToolBehaviorBase.h"

namespace game {

class DayNightState;

class ToolBehavior_DayNightRing : public ToolBehaviorBase {
public:
    static constexpr std::int32_t kDamageBonus = 5;
    static constexpr double kBonusSeconds = 5;

    bool isActive = false;  // the bonus is applied

    // Listens to the scene's day/night switches.
    void Init(ToolObject& toolObjectBase) override;
    // Ends the bonus once strictly more than 5 s have passed since the last switch.
    void OnUpdate() override;
    void OnRemove() override;
    // Each switch: the bonus, as this behaviour's temporary change of the player's damage.
    void OnDayNightChange();

private:
    void Revert();

    double changeTime = -99;                         // s of scaled time of the last switch it reacted to
    engine::Handle<engine::Component> dayNightHost;  // the component behind dayNight
    DayNightState* dayNight = nullptr;               // read only while dayNightHost lives
};

}  // namespace game
