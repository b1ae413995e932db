/*
 * Maps equipment slots to their saved names and back through one table, so the two directions
 * cannot disagree.
 */
#include "game/items/EquipCellType.h"

#include <array>
#include <utility>

namespace game {

namespace {

constexpr std::array<std::pair<EquipCellType, std::string_view>, 3> kNames{{
    {EquipCellType::Weapon, "武器槽"},
    {EquipCellType::Armour, "盔甲槽"},
    {EquipCellType::Accessory1, "饰品1"},
}};

}  // namespace

std::string_view EquipCellTypeName(EquipCellType slot) {
    for (const auto& [s, name] : kNames)
        if (s == slot) return name;
    // Reached by a number cast to the enum that has no table row, such as 3.
    return {};
}

std::optional<EquipCellType> EquipCellTypeFromName(std::string_view name) {
    for (const auto& [s, n] : kNames)
        if (n == name) return s;
    return std::nullopt;
}

}  // namespace game
