#include "game/items/TaskSaveData.h"

#include "engine/io/JsonRecord.h"
#include "game/save/SaveManager.h"

namespace game {

DAYNIGHT_JSON_RECORD(TaskSaveData, key, alreadyTriggerValue, passThrough, alreadyGetReward)

TaskSaveData TaskSaveData::Load(const std::string& key) {
    TaskSaveData data;
    if (auto loaded = SaveManager::LoadObject<TaskSaveData>("TaskDynamicData", key))
        data = std::move(*loaded);
    // The record is stored under its key: one that lost or changed its member still saves where it came from.
    data.key = key;
    return data;
}

void TaskSaveData::SaveValue() const {
    SaveManager::SaveObject("TaskDynamicData", key, *this);
}

}  // namespace game
