#pragma once
// PlayerEquipment: the player's equipment table as the player's values read it. The player actor, on
// the same object as its PlayerValue, implements it.

#include <vector>

#include "game/items/ValueChangeCommand.h"

namespace game {

class PlayerEquipment {
public:
    virtual ~PlayerEquipment() = default;
    // Appends the item commands of each equipped tool that is still alive, in the table's order; an
    // item without commands appends none.
    virtual void AppendEquipmentCommands(std::vector<ValueChangeCommand>& out) const = 0;
};

}  // namespace game
