/*
 * Steers the enemy through its controller: a pick hands over a target point, and the update picks
 * again once the path is done.
 */
#include "game/ai/WanderAtPointTask.h"

#include <cmath>

#include "engine/util/Random.h"

namespace game {

std::string WanderAtPointTask::OnInit() {
    std::string error = EnemyTaskBase::OnInit();
    if (initPositonIsPoint.value()) {
        if (const EnemyController* c = Controller()) position.SetValue(c->initPosition);
    }
    return error;
}

void WanderAtPointTask::PickPoint() {
    // Uniform over the disc: the radius goes with the square root of a uniform draw.
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    // A plain uniform r would put half the points in the inner half radius, a quarter of the area;
    // with the root, r is below 0.5 only for draws below 0.25.
    const float r = std::sqrt(engine::Random::value());
    const float d = distance.value();
    targetPoint = position.value() + engine::Vector3{r * std::cos(angle) * d, 0, r * std::sin(angle) * d};
    if (EnemyController* c = Controller()) c->SetAITargetPoint(targetPoint);
}

void WanderAtPointTask::OnUpdate() {
    EnemyController* c = Controller();
    if (!c) return;
    c->SetAIPathEnable(true);
    if (c->IsAIArriveEndOfPath()) PickPoint();
}

void WanderAtPointTask::OnStop() {
    if (EnemyController* c = Controller()) c->SetAIPathEnable(false);
}

}  // namespace game
