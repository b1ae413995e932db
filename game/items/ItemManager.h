#pragma once
// ItemManager: counts by name, apart from the bag: currencies, ad-free coupons and privileges, task
// rewards. A few names act on another service instead: "diamond" charges the wallet, "免广告日卡" also
// extends the ad-free card, and a name holding "[REMOVE]" takes items away. Each gain is told to the
// player in the tip panel. The game manager makes it at start-up, before the wallet, and holds it in
// GM::itemManager for the life of the scene. Main thread only.
//
// The item list is GM::ins->usefulAssets.itemConfig, a JSON array of ItemConfig rows; a name that the
// list lacks gets a row whose name key is the name itself.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/io/JsonFwd.h"
#include "game/items/AdFreeCard.h"
#include "game/items/DiamondWallet.h"
#include "game/items/ItemConfig.h"

namespace game {

class ItemManager {
public:
    // The stored record: the count of every name held.
    class ItemManagerSaveData {
    public:
        std::map<std::string, std::int32_t> haveItems;
    };

    static inline const std::string diamondName = "diamond";
    static inline const std::string actorUnlockName = "ActorUnlcok";
    static inline const std::string freeCardName = "免广告日卡";
    static inline const std::string removeMark = "[REMOVE]";

    ItemManager() = default;
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    // The services that the special names act on, handed over by the start-up once they exist; a name
    // whose service is missing logs an error and skips that service.
    std::weak_ptr<DiamondWallet> wallet;
    std::weak_ptr<AdFreeCard> adFreeCard;

    // Loads the record stored under ("ItemManager", "Data"), or starts empty (saved at the first change),
    // and reads the item list. A list row that cannot be read is logged and left out; so is a duplicate id.
    void Init();
    // Logs "添加物品" + name + "  " + count, then adds to the count of `name` and shows the gain tip, or
    // acts on a special name (above). Always saves. Calls Init first when it has not run. Counts are
    // taken as they are, negative ones included; sums stop at the ends of the 32-bit range.
    void AddItem(const std::string& name, std::int32_t count);
    // Takes `count` from a held name; an entry that reaches 0 or less is dropped. Always saves.
    void RemoveItem(const std::string& name, std::int32_t count);
    // The held count; 0 for a name not held.
    std::int32_t GetItemCount(const std::string& name) const;
    // The list's row of `id`; a missing one is made (name key = id), kept and returned.
    std::shared_ptr<const ItemConfig> GetItemConfig(const std::string& id);
    void Save();

    const ItemManagerSaveData& SaveData() const { return itemManagerSaveData; }

private:
    void ReadList();

    bool isInit = false;
    ItemManagerSaveData itemManagerSaveData;
    std::map<std::string, std::shared_ptr<const ItemConfig>> itemDic;
};
DAYNIGHT_JSON_RECORD_DECLARE(ItemManager::ItemManagerSaveData);

}  // namespace game
