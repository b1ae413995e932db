#pragma once
// RushMoveTask: a charge. It switches path following off and moves the enemy for `rushTime` seconds at
// `rushSpeed` across the ground toward where `targetPosition` stood at the start (away from it with
// `revertDir`), through its mover without gravity. The direction is normalised in 3D before its height
// is dropped, so a target above or below charges slower; a target where the enemy stands (or none)
// leaves it standing for `rushTime`. The facing is the controller's.

#include <string>

#include "engine/ai/TreeParameter.h"
#include "engine/physics/CharacterController.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class RushMoveTask : public EnemyTaskBase {
public:
    engine::TreeParameter<float> rushTime;
    engine::TreeParameter<float> rushSpeed;
    engine::TreeParameter<engine::Transform*> targetPosition;
    bool revertDir = false;

    void DeclareParameters(engine::TaskParameters& p) override;
    std::string Label() const override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Handle<engine::CharacterController> characterController;
    engine::Vector3 chargeDirection;
    float runTime = 0;
};

}  // namespace game
