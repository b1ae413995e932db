#pragma once
// EnemyWarning: the warning mark that an enemy shows before it strikes, as its model's animation asks
// for it. The enemy actor implements it; other actors have none.

namespace game {

class EnemyWarning {
public:
    virtual ~EnemyWarning() = default;
    // Plays the warning mark.
    virtual void TriggerWaring() = 0;
};

}  // namespace game
