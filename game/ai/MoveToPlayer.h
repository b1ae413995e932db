#pragma once
// MoveToPlayer: switches path following on and has the enemy follow the player from then on, until a
// task switches following off. Ends at once, or with `neverFinish` runs until the tree interrupts it;
// neither ending switches following off.

#include "game/ai/EnemyTaskBase.h"

namespace game {

class MoveToPlayer : public EnemyTaskBase {
public:
    bool neverFinish = false;

    void DeclareParameters(engine::TaskParameters& p) override { p.Add("neverFinish", neverFinish); }

protected:
    void OnStart() override;
};

}  // namespace game
