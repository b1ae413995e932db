/*
 * Fixes a direction when the charge starts and then moves the enemy along it each frame, so a
 * target that walks away is not followed.
 */
#include "game/ai/RushMoveTask.h"

#include "engine/time/Time.h"
#include "game/ai/TaskText.h"

namespace game {

void RushMoveTask::DeclareParameters(engine::TaskParameters& p) {
    p.Add("rushTime", rushTime);
    p.Add("rushSpeed", rushSpeed);
    p.Add("targetPosition", targetPosition);
    p.Add("revertDir", revertDir);
}

std::string RushMoveTask::Label() const {
    return fmt::format("冲刺{}s 速度{} :距离{}", DisplayText(rushTime), DisplayText(rushSpeed),
                       ValueText(rushTime.value() * rushSpeed.value()));
}

void RushMoveTask::OnStart() {
    EnemyController* c = Controller();
    if (c) c->SetAIPathEnable(false);
    characterController = c ? c->characterController.Get() : nullptr;
    runTime = 0;
    // Cleared before the early return, so a start without a target does not reuse the last
    // direction.
    chargeDirection = {};
    const engine::Transform* target = targetPosition.value();
    if (!target || !selfActor) return;
    const engine::Vector3 v = target->position() - selfActor->transform().position();
    const float length = v.Magnitude();
    const engine::Vector3 n = length > 0.00001f ? v / length : engine::Vector3{};
    // A target 3 across and 4 up gives 0.6 here, so a rushSpeed of 10 covers 6 per second.
    chargeDirection = {n.x, 0, n.z};
    if (revertDir) chargeDirection = chargeDirection * -1.0f;
}

void RushMoveTask::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    runTime += dt;
    // Tested before moving, so the final frame adds nothing: 1 second in frames of 0.25 makes
    // three moves.
    if (runTime >= rushTime.value()) {
        EndAction();
        return;
    }
    if (engine::CharacterController* mover = characterController.Get())
        mover->Move(chargeDirection * (rushSpeed.value() * dt));
}

}  // namespace game
