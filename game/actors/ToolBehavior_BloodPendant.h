#pragma once
// ToolBehavior_BloodPendant: the blood pendant ("粉魅血坠"). Each swing of the player's third combo
// step that hits at least one actor heals the player by 1.5, never above its maximum health.

#include <cstddef>

#include "game/actors/ToolBehaviorBase.h"

namespace game {

class AttackObject;

class ToolBehavior_BloodPendant : public ToolBehaviorBase {
public:
    static constexpr float kHeal = 1.5f;
    static constexpr std::size_t kStep = 2;  // the third combo step

    // Listens to the third combo step's hits; a player with fewer steps is logged and never healed.
    void Init(ToolObject& toolObjectBase) override;
    void OnRemove() override;
    void AttackSuccess();

private:
    engine::Handle<AttackObject> hooked;  // the step listened to
};

}  // namespace game
