/*
 * Fires one shot on start and turns the enemy by the same direction, so aim and facing agree.
 * Without a gun neither happens.
 */
#include "game/ai/GunShootTask.h"

#include "game/ai/TaskText.h"

namespace game {

void GunShootTask::DeclareParameters(engine::TaskParameters& p) {
    p.Add("gun", gun);
    p.Add("target", target);
    p.Add("angleTarget", angleTarget);
    p.Add("faceToTarget", faceToTarget);
}

std::string GunShootTask::Label() const {
    const engine::Transform* t = target.value();
    return fmt::format("向{}发射子弹", t ? DisplayText(target) : DisplayText(angleTarget));
}

void GunShootTask::OnStart() {
    GunBehavior* g = gun.value();
    const engine::Transform* t = target.value();
    if (g) {
        // The offset keeps its length: a gun at x 1 and a target at x 4 give 3.
        const engine::Vector3 d = t ? t->position() - g->transform().position() : angleTarget.value();
        g->Shoot(d);
        if (faceToTarget) {
            // An x of exactly 0 passes false.
            if (EnemyController* c = Controller()) c->SetFaceDir(d.x > 0);
        }
    }
    EndAction();
}

void GunShootTask::OnStop() {
    if (EnemyController* c = Controller()) c->SetAIPathEnable(false);
}

}  // namespace game
