/*
 * Turns reported values into task progress, completion and rewards. Init builds the tasks from the
 * table with their saved progress; the panel list, the link lists and the key index are raw
 * pointers into `tasks`, so all four are rebuilt together. TriggerTask finds the tasks a key
 * concerns and hands the value to Report, which updates progress and marks completion. Rewards go
 * through GetReward, called by Report for automatic tasks, and reach the player through the item
 * manager's AddItem.
 */
#include "game/items/TaskManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/io/JsonRecord.h"
#include "engine/platform/Log.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/ItemManager.h"
#include "game/items/TextTip.h"

namespace game {

namespace {

using Type = TaskConfigData::FunctionTypeEnum;

// Overflow needs both operands to have the same sign, so the sign of `b` alone tells which end was
// passed.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

const char* Flag(bool b) {
    return b ? "True" : "False";
}

}  // namespace

// Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2 (floor -3 is
// odd, so one is added). For an infinity `rest` is NaN, both comparisons fail, and SaturateToInt
// receives the infinity itself.
std::int32_t TaskManager::RoundHalfEven(float value) {
    if (std::isnan(value)) return 0;
    const double d = value;
    const double below = std::floor(d);
    const double rest = d - below;
    double rounded = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0)) rounded = below + 1;
    return Expand::SaturateToInt(rounded);
}

void TaskManager::Init(const engine::TextAsset* taskMap, std::optional<std::int32_t> payType) {
    tasks.clear();
    taskPanelTaskList.clear();
    // A second Init must not leave the links pointing at the tasks it replaced.
    linkTaskDic.clear();
    taskIndex.clear();
    if (!taskMap) {
        engine::Log::Error("task table: no table asset is set, so there is no task");
        return;
    }
    engine::json::Json rows;
    try {
        rows = engine::json::Parse(taskMap->text);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("task table \"{}\" cannot be read: {}", taskMap->Where(), e.what()));
        return;
    }
    if (!rows.is_array()) {
        engine::Log::Error(
            fmt::format("task table \"{}\" cannot be read: expected an array of rows, found {}",
                        taskMap->Where(), engine::json::KindName(rows)));
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TaskConfigData row;
        try {
            row = TaskConfigData::Read(rows[i]);
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("task table \"{}\" row {} cannot be read and is left out: {}",
                                           taskMap->Where(), i, e.what()));
            continue;
        }
        if (taskIndex.contains(row.key)) {
            engine::Log::Error(
                fmt::format("task table \"{}\" row {}: the key \"{}\" is already in the table; "
                            "the row is left out",
                            taskMap->Where(), i, row.key));
            continue;
        }
        const auto& disabled = row.disablePayType;
        // A row skipped here never enters taskIndex, so a later row may reuse its key, and lookups
        // treat the task as nonexistent.
        if (payType && std::find(disabled.begin(), disabled.end(), *payType) != disabled.end()) continue;
        // The progress is loaded before the row is moved into the task, as the load needs row.key.
        // From then on the row is read through task.configData.
        auto save = TaskSaveData::Load(row.key);
        auto& task = *tasks.emplace_back(std::make_unique<TaskItem>(*this, std::move(row), std::move(save)));
        const TaskConfigData& c = task.configData;
        // The pointer stays good while `tasks` grows, because the vector holds unique_ptrs and
        // only those move.
        taskIndex.emplace(c.key, &task);
        if (!c.autoGetReward && c.showInTaskPanel) taskPanelTaskList.push_back(&task);
        if (!c.valueLink.empty()) linkTaskDic[c.valueLink].push_back(&task);
    }
}

void TaskManager::TriggerTask(const std::string& key, std::int64_t value) {
    // Links take precedence: when a key is a link, a task whose own key is the same text gets the
    // value only if it is linked too.
    if (auto link = linkTaskDic.find(key); link != linkTaskDic.end()) {
        // A snapshot: a completion handler may report again.
        const std::vector<TaskItem*> linked = link->second;
        for (TaskItem* task : linked)
            if (!task->IsPass()) Report(*task, value);
        return;
    }
    if (TaskItem* task = GetTaskByKey(key)) Report(*task, value);
}

// The early returns leave the record unsaved because nothing changed. With a target of 10, Totle
// at 7 given 5 reaches 12 and passes; Once at 7 given 5 stays at 7; StaticValue reacts to 10
// alone.
void TaskManager::Report(TaskItem& task, std::int64_t value) {
    if (task.IsPass()) return;
    const TaskConfigData& c = task.configData;
    TaskSaveData& s = task.saveData;
    switch (c.functionType) {
        case Type::Totle:
            s.alreadyTriggerValue = SaturatingAdd(s.alreadyTriggerValue, value);
            break;
        case Type::Once:
            if (s.alreadyTriggerValue >= value) return;
            s.alreadyTriggerValue = value;
            break;
        case Type::StaticValue:
            if (value != c.value) return;
            s.alreadyTriggerValue = value;
            break;
        // The value is ignored, but the target check below still runs, so a typeless task with
        // target 0 passes at its first report.
        default:
            break;
    }
    if (s.alreadyTriggerValue >= c.value) {
        engine::Log::Info("完成新任务" + c.key);
        // Set before the event and the reward: a handler that reports this task again is then
        // stopped by the IsPass check, and GetReward refuses a task that has not passed.
        s.passThrough = true;
        OnTaskRefreshEvent.Raise(task);
        if (c.autoGetReward) GetReward(task, 1);
        // Comes after the automatic reward, so the tip appears only while a reward is still
        // waiting to be collected.
        if (c.showInTaskPanel && !s.alreadyGetReward)
            TextTip::Show(Mutilang::Get("任务xxx已完成", c.GetName()));
    }
    s.SaveValue();
}

// Hands out each reward item times `multi`, rounded half to even: 3 at 1.5 is 4.5 and gives 4,
// while 5 at 1.5 is 7.5 and gives 8. It pays once per task, guarded by alreadyGetReward.
void TaskManager::GetReward(TaskItem& task, float multi) {
    TaskSaveData& s = task.saveData;
    if (!s.passThrough || s.alreadyGetReward) {
        engine::Log::Info(std::string("不能领取该奖励") + Flag(s.passThrough) + "  " +
                          Flag(s.alreadyGetReward));
        return;
    }
    ItemManager* items = GM::ins ? GM::ins->itemManager.get() : nullptr;
    if (!items) {
        engine::Log::Error("task \"" + task.configData.key +
                           "\": there is no item manager to hand its reward to; "
                           "the reward is kept");
        // Leaves before alreadyGetReward is set, so a later call can still pay out.
        return;
    }
    engine::Log::Info("获取任务奖励" + task.configData.key);
    const auto& reward = task.configData.rewardJson;
    // A reward that is not an object, null included, hands out nothing, yet the task is still
    // marked as collected below.
    if (reward.is_object()) {
        for (const auto& [name, count] : reward.items())
            items->AddItem(name, RoundHalfEven(static_cast<float>(Expand::ToInt(count)) * multi));
    }
    s.alreadyGetReward = true;
    s.SaveValue();
    // Raised last, so handlers see the reward as already collected.
    OnTaskRefreshEvent.Raise(task);
}

bool TaskManager::IsTaskPassed(const std::string& key) const {
    if (const TaskItem* task = GetTaskByKey(key)) return task->IsPass();
    engine::Log::Error("请不要尝试获取一个不存在的任务 " + key);
    return false;
}

// The pointer is owned by `tasks` and is valid until the next Init.
TaskItem* TaskManager::GetTaskByKey(const std::string& key) {
    auto it = taskIndex.find(key);
    return it == taskIndex.end() ? nullptr : it->second;
}

const TaskItem* TaskManager::GetTaskByKey(const std::string& key) const {
    auto it = taskIndex.find(key);
    return it == taskIndex.end() ? nullptr : it->second;
}

// Automatic tasks are not counted, since Init keeps them out of the panel list. IsUnlock is asked
// first, so a broken prerequisite chain is logged on each call even for an unfinished task.
std::int32_t TaskManager::GetCanGetRewardTaskCount() const {
    std::int32_t n = 0;
    for (const TaskItem* task : taskPanelTaskList)
        if (task->IsUnlock() && task->IsPass() && !task->IsAlreadyGetReward()) ++n;
    return n;
}

bool TaskManager::IsHaveCanGetRewardTask() const {
    // Must use the same condition as GetCanGetRewardTaskCount, so that true here means a count
    // above 0; this one stops at the first match.
    for (const TaskItem* task : taskPanelTaskList)
        if (task->IsUnlock() && task->IsPass() && !task->IsAlreadyGetReward()) return true;
    return false;
}

}  // namespace game
