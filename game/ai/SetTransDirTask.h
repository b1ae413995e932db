#pragma once
// SetTransDirTask: turns `transform` to face `target` (across the ground with `ignoreY`). A target at
// the transform's own place leaves the rotation as it is. Ends at once.

#include "engine/ai/TreeParameter.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class SetTransDirTask : public EnemyTaskBase {
public:
    engine::TreeParameter<engine::Transform*> transform;
    engine::TreeParameter<engine::Transform*> target;
    bool ignoreY = false;

    void DeclareParameters(engine::TaskParameters& p) override {
        p.Add("transform", transform);
        p.Add("target", target);
        p.Add("ignoreY", ignoreY);
    }

protected:
    void OnStart() override;
};

}  // namespace game
