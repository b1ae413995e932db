#pragma once
// EquipCellType: the player's equipment slots. Saved records name a slot by its game name ("武器槽",
// "盔甲槽", "饰品1"), never by its number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class EquipCellType : std::int32_t {
    Weapon = 0,      // "武器槽"
    Armour = 1,      // "盔甲槽"
    Accessory1 = 2,  // "饰品1"
};

// The slot's saved name; empty for a value that is no slot.
std::string_view EquipCellTypeName(EquipCellType slot);
// The slot of a saved name (exact match); none for any other text.
std::optional<EquipCellType> EquipCellTypeFromName(std::string_view name);

}  // namespace game
