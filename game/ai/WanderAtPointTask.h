#pragma once
// WanderAtPointTask: the enemy wanders from one random point to the next within `distance` of the
// centre `position`, which with `initPositonIsPoint` becomes the enemy's start position when the task
// is initialised (written to the bound variable, if any). Points are uniform inside the circle, from
// the platform's random source. A new point is picked at the start and whenever the enemy stands at
// the end of its path, also when the point could not be reached. Following is on while it runs and
// off when it stops; it never ends by itself.

#include "engine/ai/TreeParameter.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class WanderAtPointTask : public EnemyTaskBase {
public:
    engine::TreeParameter<bool> initPositonIsPoint;
    engine::TreeParameter<engine::Vector3> position;
    engine::TreeParameter<float> distance;

    void DeclareParameters(engine::TaskParameters& p) override {
        p.Add("initPositonIsPoint", initPositonIsPoint);
        p.Add("position", position);
        p.Add("distance", distance);
    }
    // The point it walks to now.
    engine::Vector3 TargetPoint() const { return targetPoint; }

protected:
    std::string OnInit() override;
    void OnStart() override { PickPoint(); }
    void OnUpdate() override;
    void OnStop() override;

private:
    void PickPoint();

    engine::Vector3 targetPoint;
};

}  // namespace game
