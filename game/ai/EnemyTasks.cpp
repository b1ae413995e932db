/*
 * Ties each enemy task class to the name under which tree data asks for it. This has to run before
 * such trees are read, since a name must be registered to be found.
 */
#include "game/ai/EnemyTasks.h"

#include "engine/ai/Task.h"
#include "game/ai/AddHP.h"
#include "game/ai/AttackTask.h"
#include "game/ai/CheckDistanceCondition.h"
#include "game/ai/GunShootTask.h"
#include "game/ai/IsCDComplete.h"
#include "game/ai/MecanimSetBool.h"
#include "game/ai/MoveSkyAttack.h"
#include "game/ai/MoveToPlayer.h"
#include "game/ai/PlayAnim.h"
#include "game/ai/RushMoveTask.h"
#include "game/ai/SetTempValueTask.h"
#include "game/ai/SetTransDirTask.h"
#include "game/ai/ShowUIPanelTask.h"
#include "game/ai/StopPathFinding.h"
#include "game/ai/WanderAtPointTask.h"

namespace game {

void RegisterEnemyTasks() {
    using engine::TaskRegistry::Register;
    // The string, not the class name, is what tree data refers to: a class can be renamed freely,
    // while a changed string no longer matches existing trees. A new task type needs its include
    // above and a line here.
    Register<AddHP>("AddHP");
    Register<AttackTask>("AttackTask");
    Register<GunShootTask>("GunShootTask");
    Register<MoveSkyAttack>("MoveSkyAttack");
    Register<MoveToPlayer>("MoveToPlayer");
    Register<PlayAnim>("PlayAnim");
    Register<RushMoveTask>("RushMoveTask");
    Register<MecanimSetBool>("MecanimSetBool");
    Register<CheckDistanceCondition>("CheckDistanceCondition");
    Register<IsCDComplete>("IsCDComplete");
    Register<SetTempValueTask>("SetTempValueTask");
    Register<SetTransDirTask>("SetTransDirTask");
    Register<ShowUIPanelTask>("ShowUIPanelTask");
    Register<StopPathFinding>("StopPathFinding");
    Register<WanderAtPointTask>("WanderAtPointTask");
}

}  // namespace game
