#pragma once
// BagBase: one item container, a list of cells in order of creation, stored whole under
// ("Item", container key) after every change. Made and owned by the BagSystem whose table it reads;
// cells have no capacity. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/JsonFwd.h"
#include "engine/signal/Event.h"
#include "game/core/MultiBool.h"

namespace game {

class BagItemConfig;
class BagSystem;

// One cell: an item id and how many of it.
class CellData {
public:
    std::string itemId;
    std::int32_t count = 0;

    std::int32_t GetCount() const { return count; }
};
DAYNIGHT_JSON_RECORD_DECLARE(CellData);

class BagBase {
public:
    // The container's record.
    class BagSaveData {
    public:
        std::vector<CellData> itemList;  // in order of creation
    };
    // The row of the item added, and how many were added.
    using AddItemEvent = engine::Event<const BagItemConfig&, std::int32_t>;

    explicit BagBase(const BagSystem& table) : bagSystem(&table) {}
    virtual ~BagBase() = default;
    BagBase(const BagBase&) = delete;
    BagBase& operator=(const BagBase&) = delete;

    BagSaveData saveData;
    VoidNullFunction OnChangeEvent;  // after the container loads and after every save
    AddItemEvent OnAddItemEvent;     // after every addition

    // Takes the record stored under ("Item", saveKey), or an empty one, and raises OnChangeEvent.
    virtual void Init(const std::string& saveKey);
    // Adds `count` of `id`: a stacking item to the last cell of that id, else to a new cell. An id the
    // table lacks changes nothing (the lookup logs it). Saves, then raises OnAddItemEvent. Sums that
    // leave the 32-bit range stop at its end.
    virtual void AddItem(const std::string& id, std::int32_t count);
    // The sum over the cells of `id`; 0 when none.
    virtual std::int32_t GetCount(const std::string& id) const;
    // Takes `count` of `id` from its cells in order, removing the cells it empties, and saves. Asking for
    // more than the container holds takes what there is and logs an error: callers check GetCount first.
    virtual void RemoveItemByType(const std::string& id, std::int32_t count);
    // Stores the record whole, then raises OnChangeEvent.
    virtual void Save();

    // The container's own cell list, live.
    std::vector<CellData>& GetAllItem() { return saveData.itemList; }
    // Copies of the cells, in order, with a count of 0 or more whose item has `tag` ("all": any item).
    // Cells whose id the table lacks are left out (the lookup logs each).
    std::vector<CellData> GetAllItemByTag(const std::string& tag) const;

private:
    const BagSystem* bagSystem;
    std::string containerKey;
};
DAYNIGHT_JSON_RECORD_DECLARE(BagBase::BagSaveData);

}  // namespace game
