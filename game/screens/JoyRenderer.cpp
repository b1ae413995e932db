/*
 * Moves the stick's graphic onto the knob each update, or back to the place recorded in Awake.
 */
#include "game/screens/JoyRenderer.h"

namespace game {

void JoyRenderer::Awake() {
    const engine::Vector3 at = transform().position();
    defaultPos = {at.x, at.y};
    controls_ = std::make_unique<InputSystemControls>();
    inputMap = controls_->Gaming();
    controls_->Enable();
    inputMap.Enable();
}

void JoyRenderer::Update() {
    const engine::Transform* knob = joyTrans.Get();
    if (!knob) return;
    const engine::Vector3 local = knob->localPosition();
    // Squares are compared, so no root is needed: 1e-10 stands for a distance of 0.00001.
    if (local.x * local.x + local.y * local.y + local.z * local.z < kRestDistanceSquared)
        transform().SetPosition({defaultPos.x, defaultPos.y, 0});
    else
        transform().SetPosition(knob->position());
}

}  // namespace game
