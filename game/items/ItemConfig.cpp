/*
 * Binds an item row to its JSON members and looks its name up by language key.
 */
#include "game/items/ItemConfig.h"

#include "engine/io/JsonRecord.h"
#include "game/core/Mutilang.h"

namespace game {

DAYNIGHT_JSON_RECORD(ItemConfig, id, icon, nameKey)

std::string ItemConfig::GetName() const {
    return Mutilang::Get(nameKey);
}

}  // namespace game
