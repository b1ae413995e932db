/*
 * Drives the attack area held by attackObj once for each start. An empty attackObj skips that
 * step, and the task still ends within the same call.
 */
#include "game/ai/AttackTask.h"

#include "game/ai/TaskText.h"

namespace game {

void AttackTask::DeclareParameters(engine::TaskParameters& p) {
    p.Add("attackObj", attackObj);
    p.Add("startAttack", startAttack);
    p.Add("stopAttack", stopAttack);
    p.Add("isUpdateAttack", isUpdateAttack);
}

std::string AttackTask::Label() const {
    if (startAttack) return "开始攻击 update=" + ValueText(isUpdateAttack);
    if (stopAttack) return "停止攻击";
    return "未设定攻击类型";
}

void AttackTask::OnStart() {
    if (AttackObject* area = attackObj.value()) {
        // With both flags set, startAttack decides. The continuous mode only raises updateAttack;
        // Attack() is called here for the single swing alone.
        if (startAttack) {
            if (isUpdateAttack)
                area->updateAttack = true;
            else
                area->Attack();
        } else if (stopAttack) {
            area->updateAttack = false;
        }
    }
    EndAction();
}

}  // namespace game
