/*
 * Does its whole work in one start, and ends even when either transform is missing.
 */
#include "game/ai/SetTransDirTask.h"

namespace game {

void SetTransDirTask::OnStart() {
    engine::Transform* turned = transform.value();
    const engine::Transform* to = target.value();
    if (turned && to) {
        engine::Vector3 v = to->position() - turned->position();
        if (ignoreY) v.y = 0;
        // With ignoreY, a target straight above gives (0, 0, 0), which has no direction to look
        // along.
        if (v.Normalized() != engine::Vector3::Zero())
            turned->SetRotation(engine::Quaternion::LookRotation(v));
    }
    EndAction();
}

}  // namespace game
