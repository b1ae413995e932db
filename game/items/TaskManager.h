#pragma once
// TaskManager: the game's tasks (quests): counters that progress when a value is reported under a task
// key or a shared link key, complete at their target and hand out item rewards through the item counts
// (GM::itemManager). A task may wait for another (its prerequisite) and may be withheld on channels of
// an earning model. The game manager makes it at start-up, after the settings are loaded, and holds it
// in GM::taskManager for the life of the scene. Main thread only.
//
// The task table is a JSON array of TaskConfigData rows. A row that cannot be read, and a later row with
// a key already in the table, are logged and left out.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/signal/Event.h"
#include "game/items/TaskItem.h"

namespace game {

class TaskManager {
public:
    // The task that completed or whose reward was handed out.
    using VoidTaskFunction = engine::Event<TaskItem&>;

    TaskManager() = default;
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    std::vector<std::unique_ptr<TaskItem>> tasks;  // in table order
    VoidTaskFunction OnTaskRefreshEvent;           // raised at completion and when a reward is handed out
    std::map<std::string, std::vector<TaskItem*>> linkTaskDic;  // link key -> its tasks, in table order
    std::vector<TaskItem*> taskPanelTaskList;  // tasks shown in the list and not rewarded automatically

    // Builds the tasks from `taskMap` (none: no task, with an error) and their stored progress. A task
    // whose disablePayType lists `payType`, the current channel's earning model, does not exist; without
    // a channel (none) every task exists.
    void Init(const engine::TextAsset* taskMap, std::optional<std::int32_t> payType);
    // Reports progress: to every task of the link `key` that is not passed (a link key wins over a task
    // of the same key), else to the task `key`; an unknown key does nothing.
    void TriggerTask(const std::string& key, std::int64_t value);
    // Hands out the task's reward, each count times `multi` rounded half to even, in the reward's order.
    // A task not passed or already rewarded gets nothing and an info line "不能领取该奖励" with both flags.
    void GetReward(TaskItem& task, float multi);
    // Whether the task is passed; a key without a task logs an error and is false.
    bool IsTaskPassed(const std::string& key) const;
    TaskItem* GetTaskByKey(const std::string& key);
    const TaskItem* GetTaskByKey(const std::string& key) const;
    // Whether some / how many tasks of the list are unlocked, passed and not yet rewarded.
    bool IsHaveCanGetRewardTask() const;
    std::int32_t GetCanGetRewardTaskCount() const;

    // `value` rounded to the nearest whole number, halves to the even one; saturates, NaN gives 0.
    static std::int32_t RoundHalfEven(float value);

private:
    void Report(TaskItem& task, std::int64_t value);

    std::map<std::string, TaskItem*> taskIndex;
};

}  // namespace game
