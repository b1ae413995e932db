#pragma once
// AddHP: heals the enemy by `hp` (or hurts it, with a negative value) within 0 and its maximum; it
// never kills. Ends at once.

#include "engine/ai/TreeParameter.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class AddHP : public EnemyTaskBase {
public:
    engine::TreeParameter<float> hp{0.0f};

    void DeclareParameters(engine::TaskParameters& p) override { p.Add("hp", hp); }

protected:
    void OnStart() override {
        if (selfActor) selfActor->AddHp(hp.value());
        EndAction();
    }
};

}  // namespace game
