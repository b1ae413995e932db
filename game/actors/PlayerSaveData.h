#pragma once
// PlayerSaveData: what the player keeps from one run to the next, stored whole under ("Player",
// "Data"): health, the save point used last and the equipment by slot.

#include <string>

#include "engine/io/JsonFwd.h"
#include "game/core/OrderedMap.h"

namespace game {

// Slot name ("武器槽", "盔甲槽", "饰品1") to item id, in the order the tools were put on. Stored as a
// JSON object in that order.
using EquipSaveMap = OrderedMap<std::string, std::string>;
DAYNIGHT_JSON_RECORD_DECLARE(EquipSaveMap);

class PlayerSaveData {
public:
    std::string lastInteractiveSaveBuild;  // empty: no save point used yet
    float hp = 0;                          // a stored record without it loads as 0, which counts as dead
    EquipSaveMap equips;

    // Stores the record under ("Player", "Data"); false when the store could not take it (logged).
    bool Save() const;
};
DAYNIGHT_JSON_RECORD_DECLARE(PlayerSaveData);

}  // namespace game
