#pragma once
// BagSystem: the item table (every item the game knows) and the item containers. The game manager makes
// it at start-up, after the player's values are initialised and before the player actor, and holds it in
// GM::bagSystem for the life of the scene. The only container the game makes is "Bag", the player's bag.
// Main thread only.
//
// The item table is a JSON array of rows whose members are BagItemConfig's fields by name, with
// "valueStr" and "tag" for the commands and the tags; "itemType" is the type's integer and "buildItem"
// an object of part ids to counts.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/io/JsonFwd.h"
#include "game/items/BagBase.h"
#include "game/items/BagItemConfig.h"
#include "game/items/ItemWearer.h"
#include "game/items/ValueCommandParser.h"

namespace game {

class BagSystem {
public:
    // The system's record: which containers exist.
    class ItemSystemSaveData {
    public:
        std::vector<std::string> containerKeys;             // in order of creation
        std::int32_t uuidIndex = 0;                         // the last made-up unique id
        std::map<std::string, std::string> itemInActorDic;  // kept in the record; nothing uses it
        // The starting kit is in the bag but not yet recorded as worn: the next start puts it on.
        bool startingKitToWear = false;
    };

    BagSystem() = default;
    BagSystem(const BagSystem&) = delete;
    BagSystem& operator=(const BagSystem&) = delete;

    ItemSystemSaveData saveData;  // stored under ("Item", "SystemSave")

    // Reads the item table `bagItemMap` (none reads as an empty table, with an error), parsing each row's
    // commands with `parser`, the player's value component. Then loads the saved containers; on a first
    // run makes "Bag", adds one each of "旧卫衣", "旧木刀" and "旧戒指" and asks `wearer` to put them on
    // (worn on a later frame, so the player actor is initialised after this and before they arrive).
    // The bag and its kit are stored in one write, with a note that the kit is still to be worn; the
    // note is dropped once every piece's request is over, and while it is stored every start asks to
    // wear the kit again, so no run that ends early leaves the kit in the bag but never worn.
    // A table that cannot be read, or a row of it (its command text included), throws engine::AssetError
    // naming the table's file and the cause, before anything is loaded or saved: without its table the
    // game cannot start. A duplicate id is logged and its later row left out.
    void Init(const engine::TextAsset* bagItemMap, ValueCommandParser& parser, ItemWearer& wearer);

    // The container, or null.
    BagBase* GetContainer(const std::string& key);
    const BagBase* GetContainer(const std::string& key) const;
    // Makes, loads and registers a new container and saves the system record. A key that already has one
    // is logged and gets the existing container.
    BagBase* AddContainer(const std::string& key);
    // The table's row, or null after the error "不存在的物品id" + id.
    std::shared_ptr<const BagItemConfig> GetItemConfigById(const std::string& id) const;
    // The language text of the type's name; a value without one reads as its number.
    static std::string GetItemTypeName(ItemType type);
    // Every row with the tag ("all": every row), in table order.
    std::vector<std::shared_ptr<const BagItemConfig>> GetAllConfigByTag(const std::string& tag) const;
    void Save();
    // Counts the made-up ids on and saves; returns the new one in decimal. Nothing calls it yet.
    std::string GetAndAddUUId();

private:
    void WearStartingKit(ItemWearer& wearer);
    void ReadTable(const engine::TextAsset* bagItemMap, ValueCommandParser& parser);

    std::vector<std::shared_ptr<const BagItemConfig>> items;  // in table order
    std::map<std::string, std::shared_ptr<const BagItemConfig>> itemConfigDic;
    std::map<std::string, std::unique_ptr<BagBase>> itemContainerDic;
};
DAYNIGHT_JSON_RECORD_DECLARE(BagSystem::ItemSystemSaveData);

}  // namespace game
