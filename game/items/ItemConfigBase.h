#pragma once
// ItemConfigBase: the common fields of an item description whose name and description are language
// keys made from its id. ToolConfig adds the fields of a tool in a list widget; nothing in the game makes
// or reads one yet.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/JsonFwd.h"

namespace game {

class ItemConfigBase {
public:
    std::string id;
    std::string path;
    std::int32_t quality = 0;
    engine::json::Json value;  // any JSON value
    std::string prefabPath;
    engine::json::Json callFunction;  // any JSON value
    std::string pool;
    bool isUnlock = false;

    virtual ~ItemConfigBase() = default;

    // The language texts of the id and of the id + "_Desc".
    std::string GetName() const;
    std::string GetDesc() const;
};
DAYNIGHT_JSON_RECORD_DECLARE(ItemConfigBase);

class ToolConfig : public ItemConfigBase {
public:
    std::string iconPath;
    std::int32_t maxCount = 0;
    std::string preTool;
    float weight = 0;
    std::int32_t price = 0;
};
DAYNIGHT_JSON_RECORD_DECLARE(ToolConfig);

}  // namespace game
