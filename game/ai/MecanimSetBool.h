#pragma once
// MecanimSetBool: sets a bool of the enemy's animator, named by `parameter` or, when that is empty,
// given by its hash `parameterHashID`. Ends at once.

#include <string>

#include "engine/ai/TreeParameter.h"
#include "engine/anim/Animator.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class MecanimSetBool : public EnemyTaskBase {
public:
    engine::TreeParameter<std::string> parameter;
    engine::TreeParameter<int> parameterHashID;
    engine::TreeParameter<bool> setTo;

    void DeclareParameters(engine::TaskParameters& p) override;
    std::string Label() const override;

protected:
    void OnStart() override;

private:
    engine::Handle<engine::Animator> anim;
};

}  // namespace game
