#pragma once
// AttackArea: an attack area as a trap swings it. The attack area component implements it.

namespace game {

class AttackArea {
public:
    virtual ~AttackArea() = default;
    // Starts one swing: its delay on scaled time, then its test on the hit layer.
    virtual void Attack() = 0;
};

}  // namespace game
