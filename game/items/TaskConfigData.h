#pragma once
// TaskConfigData: one row of the task table (TaskManager). The table is a JSON array of objects whose
// members are the fields by name; the type may be given as "functionType" or as "functionTypeI" (a later
// member overrides an earlier one).

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/JsonFwd.h"

namespace game {

class TaskConfigData {
public:
    // How a reported value counts. A row without a type has 0, which counts nothing.
    enum class FunctionTypeEnum : std::int32_t {
        None = 0,
        Totle = 1,        // reported values add up
        Once = 2,         // the largest reported value counts
        StaticValue = 3,  // only the exact target counts
    };

    std::string key;  // unique in the table; also the record key of the task's progress
    FunctionTypeEnum functionType = FunctionTypeEnum::None;
    std::int32_t value = 0;  // the target
    std::string valueLink;   // non-empty: the shared progress key the task listens to instead of its own
    std::string preTask;     // non-empty: the task that must be passed (and unlocked) first
    bool showInTaskPanel = false;
    engine::json::Json rewardJson;             // an object of item names to counts; null: no reward
    std::vector<std::int32_t> disablePayType;  // earning models of the channels without the task
    bool autoGetReward = false;                // the reward is handed out at completion
    std::string langKey;                       // the name's language key; empty: the key itself
    bool showProgress = true;                  // nothing reads it
    std::int32_t shortWeight = 0;              // nothing reads it

    void SetFunctionTypeI(std::int32_t type) { functionType = static_cast<FunctionTypeEnum>(type); }

    // The language text of `langKey` (of `key` without one), with the target in decimal in place of "{0}".
    std::string GetName() const;

    // Reads a table row, its members in order. Throws engine::json::RecordError naming a member of the
    // wrong kind.
    static TaskConfigData Read(const engine::json::Json& row);
};

}  // namespace game
