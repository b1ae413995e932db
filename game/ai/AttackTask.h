#pragma once
// AttackTask: starts or stops an attack area. With `startAttack` the area makes one swing, or turns
// continuous with `isUpdateAttack`; otherwise with `stopAttack` a continuous area stops; with neither
// nothing happens. Ends at once.

#include <string>

#include "engine/ai/TreeParameter.h"
#include "game/actors/AttackObject.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class AttackTask : public EnemyTaskBase {
public:
    engine::TreeParameter<AttackObject*> attackObj;
    bool startAttack = false;
    bool stopAttack = false;
    bool isUpdateAttack = false;

    void DeclareParameters(engine::TaskParameters& p) override;
    std::string Label() const override;

protected:
    void OnStart() override;
};

}  // namespace game
