#include "game/items/TaskItem.h"

#include <set>

#include "engine/platform/Log.h"
#include "game/items/TaskManager.h"

namespace game {

bool TaskItem::IsUnlock() const {
    // The chain is followed to its start without recursion, so a cycle in the table cannot run away;
    // every link is looked at, as each one's missing prerequisite is worth a line of its own.
    bool unlocked = true;
    std::set<const TaskItem*> seen{this};
    std::string path = configData.key;
    for (const TaskItem* t = this; !t->configData.preTask.empty();) {
        const TaskItem* pre = manager->GetTaskByKey(t->configData.preTask);
        if (!pre) {
            engine::Log::Error(t->configData.key + " 前置任务不存在 " + t->configData.preTask);
            return false;
        }
        path += " -> " + pre->configData.key;
        if (!seen.insert(pre).second) {
            engine::Log::Error("task \"" + configData.key + "\": its prerequisites form a cycle (" + path +
                               "); it counts as locked");
            return false;
        }
        if (!pre->IsPass()) unlocked = false;
        t = pre;
    }
    return unlocked;
}

}  // namespace game
