/*
 * Turns one JSON row of the task table into a typed record and builds the task's display name from
 * it. Read walks the members and passes most of them through ReadInto, which adds the member's
 * name to an error.
 */
#include "game/items/TaskConfigData.h"

#include "engine/io/JsonRecord.h"
#include "engine/util/Format.h"
#include "game/core/Mutilang.h"

namespace game {

namespace {

using engine::json::Json;
using engine::json::RecordError;

// A null value leaves the field as it was, so it acts like an absent member and the default stays.
template <class T>
void ReadInto(const Json& value, const std::string& name, T& field) {
    if (value.is_null()) return;
    try {
        engine::json::Read(value, field);
    } catch (const RecordError& e) {
        throw RecordError("member \"" + name + "\": " + e.what());
    }
}

}  // namespace

std::string TaskConfigData::GetName() const {
    if (langKey.empty()) return Mutilang::Get(key);
    const std::string text = Mutilang::Get(langKey);
    // A text without the placeholder is returned as it is. With a target of 5, "Collect {0}"
    // becomes "Collect 5".
    if (text.find("{0}") == std::string::npos) return text;
    return engine::Format(text, {engine::FormatArg(value)});
}

TaskConfigData TaskConfigData::Read(const Json& row) {
    engine::json::ExpectObject(row, "a task table row");
    TaskConfigData c;
    // Names that match no branch are skipped without an error, so a table may carry extra members.
    for (const auto& [name, v] : row.items()) {
        if (name == "key")
            ReadInto(v, name, c.key);
        else if (name == "functionType")
            ReadInto(v, name, c.functionType);
        else if (name == "functionTypeI") {
            std::int32_t type = 0;
            // Without this check a null would pass 0 on and reset a type that an earlier
            // "functionType" had set.
            if (!v.is_null()) {
                ReadInto(v, name, type);
                c.SetFunctionTypeI(type);
            }
        } else if (name == "value")
            ReadInto(v, name, c.value);
        else if (name == "valueLink")
            ReadInto(v, name, c.valueLink);
        else if (name == "preTask")
            ReadInto(v, name, c.preTask);
        else if (name == "showInTaskPanel")
            ReadInto(v, name, c.showInTaskPanel);
        else if (name == "rewardJson") {
            if (!v.is_null() && !v.is_object())
                throw RecordError(
                    "member \"rewardJson\": expected an object of item names to counts, found " +
                    std::string(engine::json::KindName(v)));
            // Stored unconverted: only the outer kind is checked here, and the counts are turned
            // into numbers when TaskManager hands the reward out.
            c.rewardJson = v;
        } else if (name == "disablePayType")
            ReadInto(v, name, c.disablePayType);
        else if (name == "autoGetReward")
            ReadInto(v, name, c.autoGetReward);
        else if (name == "langKey")
            ReadInto(v, name, c.langKey);
        else if (name == "showProgress")
            ReadInto(v, name, c.showProgress);
        else if (name == "shortWeight")
            ReadInto(v, name, c.shortWeight);
    }
    return c;
}

}  // namespace game
