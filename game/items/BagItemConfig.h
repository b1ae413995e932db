#pragma once
// BagItemConfig: one row of the item table (BagSystem). Rows are read once at start-up and never change;
// they are shared as std::shared_ptr<const BagItemConfig>, so a holder (an equipped tool) keeps its row.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/items/ValueChangeCommand.h"
#include "game/items/ValueCommandParser.h"

namespace game {

// The bag panel's tabs. Stored as its integer.
enum class ItemType : std::int32_t { all = -1, consumables = 0, eqiup = 1 };

class BagItemConfig {
public:
    // A crafting recipe: (part id, number needed), in the table's order.
    using BuildRecipe = std::vector<std::pair<std::string, std::int32_t>>;

    std::string id;          // unique in the table; also part of its language keys
    std::int32_t price = 0;  // nothing reads it
    bool canSell = false;
    std::string dropFromIcon;  // sprite address: where a crafting part is found
    bool dropTime = false;     // true: a part found by day; false: by night
    ItemType itemType = ItemType::consumables;
    std::vector<ValueChangeCommand> valueChangeCommands;  // applied while the item is worn
    std::vector<std::string> itemTags;
    std::string prefabPath;                // address of the equipment template the player wears
    std::optional<BuildRecipe> buildItem;  // none: not craftable (an empty recipe is still a recipe)
    std::string iconPath;                  // sprite address
    bool overlayCount = false;             // true: stacks in one cell per id

    // The table's "valueStr": one command per line, parsed with `parser`, replacing the commands. A bad
    // line throws what the parser throws.
    void SetValueStr(std::string_view text, ValueCommandParser& parser);
    // The table's "tag": empty leaves the tags alone; otherwise they become the parts of the text split at
    // every ",", in order, empty parts kept and nothing trimmed.
    void SetTag(std::string_view text);

    std::string GetName() const;  // the language text of "ItemName_" + id
    std::string GetDesc() const;  // the language text of "ItemDesc_" + id
    // One line per command: the stat's language text, "+", "×" or "=", the value as the table wrote it;
    // a line that subtracts shows "-" and the value. Then the description.
    std::string GetDescWithValue() const;
    // "all" is every item's tag; otherwise an exact match.
    bool IsThisTag(std::string_view tag) const;
    // Whether the game's bag (the "Bag" container of GM::bagSystem) holds every part of the recipe in
    // the numbers needed; false without a recipe or with an empty one. No bag holds nothing.
    bool canCreat() const;
};

}  // namespace game
