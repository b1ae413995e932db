#pragma once
// The enemies' tree tasks by the names that tree data uses: AddHP, AttackTask, GunShootTask,
// MoveSkyAttack, MoveToPlayer, PlayAnim, RushMoveTask, MecanimSetBool, CheckDistanceCondition,
// IsCDComplete, SetTempValueTask, SetTransDirTask, ShowUIPanelTask, StopPathFinding and
// WanderAtPointTask.

namespace game {

// Registers every task type; trees read afterwards may name them. Calling it again changes nothing.
void RegisterEnemyTasks();

}  // namespace game
