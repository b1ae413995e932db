#pragma once
// TaskSaveData: the progress of one task, stored under ("TaskDynamicData", its key).

#include <cstdint>
#include <string>

#include "engine/io/JsonFwd.h"

namespace game {

class TaskSaveData {
public:
    std::string key;
    std::int64_t alreadyTriggerValue = 0;  // the progress
    bool passThrough = false;              // the task is completed
    bool alreadyGetReward = false;         // its reward has been handed out

    // The stored record of `key`, or a new one with that key (not saved yet).
    static TaskSaveData Load(const std::string& key);
    void SaveValue() const;
};
DAYNIGHT_JSON_RECORD_DECLARE(TaskSaveData);

}  // namespace game
