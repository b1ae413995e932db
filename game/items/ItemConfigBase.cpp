/*
 * Turns the item id into language keys for its name and description, and lists the members under
 * which the two records are read and written as JSON.
 */
#include "game/items/ItemConfigBase.h"

#include "engine/io/JsonRecord.h"
#include "game/core/Mutilang.h"

namespace game {

DAYNIGHT_JSON_RECORD(ItemConfigBase, id, path, quality, value, prefabPath, callFunction, pool, isUnlock)
DAYNIGHT_JSON_RECORD(ToolConfig, id, path, quality, value, prefabPath, callFunction, pool, isUnlock, iconPath,
                     maxCount, preTool, weight, price)

std::string ItemConfigBase::GetName() const {
    return Mutilang::Get(id);
}

std::string ItemConfigBase::GetDesc() const {
    return Mutilang::Get(id + "_Desc");
}

}  // namespace game
