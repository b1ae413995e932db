#pragma once
// CheckDistanceCondition: compares the enemy's distance to `checkTarget` with `distance`, across the
// ground with `ignoreYpos`, else in 3D. The comparison is of the squares; "equal" allows
// `floatingPoint` between them. False without a target.

#include <string>

#include "engine/ai/TreeParameter.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class CheckDistanceCondition : public EnemyConditionBase {
public:
    enum class CompareMethod : int {
        EqualTo = 0,
        GreaterThan = 1,
        LessThan = 2,
        GreaterOrEqualTo = 3,
        LessOrEqualTo = 4
    };

    engine::TreeParameter<engine::SceneObject*> checkTarget;
    CompareMethod checkType = CompareMethod::LessThan;
    engine::TreeParameter<float> distance{10.0f};
    bool ignoreYpos = true;
    float floatingPoint = 0.05f;

    void DeclareParameters(engine::TaskParameters& p) override;
    std::string Label() const override;

protected:
    bool OnCheck() override;
};

}  // namespace game
