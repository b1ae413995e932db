#pragma once
// IsCDComplete: a cooldown that rearms itself. True once each time its cooldown has run out, and the
// next cooldown starts at that moment. A cooldown is `CD`, or with `rangeCDMax` not 0 a uniform draw
// between `rangeCDMin` and `rangeCDMax` from the platform's random source. The first one after the
// task is initialised is a quarter of a full one. Seconds of scaled time.

#include <string>

#include "engine/ai/TreeParameter.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class IsCDComplete : public EnemyConditionBase {
public:
    engine::TreeParameter<float> CD;
    engine::TreeParameter<float> rangeCDMin;
    engine::TreeParameter<float> rangeCDMax;

    void DeclareParameters(engine::TaskParameters& p) override;
    std::string Label() const override;
    // When the condition next turns true.
    double CooldownEndTime() const { return cooldownEndTime; }

protected:
    std::string OnInit() override;
    bool OnCheck() override;

private:
    float FullCooldown() const;

    double cooldownEndTime = 0;
};

}  // namespace game
