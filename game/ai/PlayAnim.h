#pragma once
// PlayAnim: plays `stateName` on the enemy's animator, cross-fading over `transitTime` seconds when it
// is above 0. Without `waitUntilFinish` it ends once it has run `transitTime`; with it, once the state
// has played its length (over the animator's speed), or once the state, having been current, is left.
// A state that never becomes current keeps it waiting; one of length 0 ends it at once. An empty
// state name, or an enemy without an animator, ends it at once.

#include <string>

#include "engine/ai/TreeParameter.h"
#include "engine/anim/Animator.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class PlayAnim : public EnemyTaskBase {
public:
    engine::TreeParameter<int> layerIndex{0};
    engine::TreeParameter<std::string> stateName;
    float transitTime = 0;
    bool waitUntilFinish = false;

    void DeclareParameters(engine::TaskParameters& p) override;
    std::string Label() const override { return "Anim '" + DisplayName() + "'"; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    std::string DisplayName() const;

    engine::AnimatorStateInfo stateInfo;
    bool played = false;
    engine::Handle<engine::Animator> anim;
};

}  // namespace game
