#pragma once
// GunShootTask: shoots the gun toward `target` when it holds a transform (from the gun, in full 3D;
// the gun flattens it), else along `angleTarget`, and with `faceToTarget` faces the enemy that way.
// Ends at once; its stop switches the enemy's path following off.

#include <string>

#include "engine/ai/TreeParameter.h"
#include "game/actors/GunBehavior.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class GunShootTask : public EnemyTaskBase {
public:
    engine::TreeParameter<GunBehavior*> gun;
    engine::TreeParameter<engine::Transform*> target;
    engine::TreeParameter<engine::Vector3> angleTarget;
    bool faceToTarget = true;

    void DeclareParameters(engine::TaskParameters& p) override;
    std::string Label() const override;

protected:
    void OnStart() override;
    void OnStop() override;
};

}  // namespace game
