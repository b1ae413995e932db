#pragma once
// The player's remarks on what the bag receives, as data: the table "Item/pickupRemarks.json" under the
// asset root.

#include <string>
#include <vector>

#include "game/items/BagItemConfig.h"

namespace app {

inline constexpr const char* kPickupRemarksTable = "Item/pickupRemarks.json";

// A row: the lines ("say", language keys, said in order) on receiving an item the row matches, either
// the item "id" or every item with the "tag" but those listed in "except".
struct PickupRemark {
    std::string id;
    std::string tag;
    std::vector<std::string> except;
    std::vector<std::string> say;

    bool Matches(const game::BagItemConfig& item) const;
};

// The table, read through the asset registry. Throws TableError (app/DataTables.h) naming the file, the
// row and the cause: a missing or damaged file, a row with both an id and a tag or neither, a row that
// says nothing.
std::vector<PickupRemark> LoadPickupRemarks();

// The keys the player says on receiving `item`: the lines of every matching row, rows in table order.
std::vector<std::string> RemarksOn(const std::vector<PickupRemark>& remarks, const game::BagItemConfig& item);

}  // namespace app
