#pragma once
// ItemWearer: the one who puts on the equipment that the bag hands out at the start of a new game. The
// player actor implements it.

#include <functional>
#include <memory>

#include "game/items/BagItemConfig.h"
#include "game/items/EquipCellType.h"

namespace game {

class ItemWearer {
public:
    virtual ~ItemWearer() = default;
    // Asks to wear the item in the slot, replacing what the slot holds. The item's template loads
    // asynchronously, so the item is worn on a later frame; the row is never null. `settled` (may be
    // empty) is called once the request is over, on that later frame: the item worn and recorded, its
    // template failed to load, or a later request for the slot came first.
    virtual void WearItem(std::shared_ptr<const BagItemConfig> config, EquipCellType slot,
                          std::function<void()> settled) = 0;
};

}  // namespace game
