#pragma once
// ItemConfig: one row of the item list of the item counts (ItemManager): an id and the language key of
// its name. The list is a JSON array of objects with the members "id", "icon" and "nameKey".

#include <string>

#include "engine/io/JsonFwd.h"

namespace game {

class ItemConfig {
public:
    std::string id;
    std::string icon;     // an icon address; nothing reads it
    std::string nameKey;  // the language-table key of the name

    std::string GetName() const;
};
DAYNIGHT_JSON_RECORD_DECLARE(ItemConfig);

}  // namespace game
