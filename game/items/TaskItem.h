#pragma once
// TaskItem: one task of the TaskManager that made it: its table row and its progress.

#include <memory>

#include "game/items/TaskConfigData.h"
#include "game/items/TaskSaveData.h"

namespace game {

class TaskManager;

class TaskItem {
public:
    TaskItem(const TaskManager& owner, TaskConfigData config, TaskSaveData save)
        : configData(std::move(config)), saveData(std::move(save)), manager(&owner) {}

    TaskConfigData configData;
    TaskSaveData saveData;

    bool IsPass() const { return saveData.passThrough; }
    bool IsAlreadyGetReward() const { return saveData.alreadyGetReward; }
    // Unlocked when the task has no prerequisite, or when every task of its chain of prerequisites exists
    // and is passed. A missing prerequisite logs key + " 前置任务不存在 " + preTask; a chain that leads
    // back to a task already on it logs the cycle once per call; either locks.
    bool IsUnlock() const;

private:
    const TaskManager* manager;  // the owner, which outlives its tasks
};

}  // namespace game
