/*
 * Loads the item table and the saved containers, and hands out rows, containers and running ids.
 * Init comes first: it reads the table, then opens the containers listed in the system record, and
 * gives and wears the starting kit if there is no bag yet. Each row is shared by a list in table
 * order and a dictionary by id. Containers store their own cells; the system record holds their
 * keys, the id counter and the note about the kit, so changes to those need this class's Save.
 */
#include "game/items/BagSystem.h"

#include <fmt/format.h>

#include <exception>
#include <iterator>

#include "engine/assets/AssetRegistry.h"
#include "engine/io/JsonRecord.h"
#include "engine/platform/Log.h"
#include "game/core/Mutilang.h"
#include "game/save/SaveManager.h"

namespace game {

DAYNIGHT_JSON_RECORD(BagSystem::ItemSystemSaveData, containerKeys, uuidIndex, itemInActorDic,
                     startingKitToWear)

namespace {

using engine::json::Json;
using engine::json::RecordError;

// BagItemConfig::canCreat looks the bag up by this same text, so the two have to change together.
const std::string kBag = "Bag";

// A new game's starting kit: in the bag and worn in these slots.
const struct {
    const char* id;
    EquipCellType slot;
} kStartingKit[] = {{"旧卫衣", EquipCellType::Armour},
                    {"旧木刀", EquipCellType::Weapon},
                    {"旧戒指", EquipCellType::Accessory1}};

// Reads one member's value into a field; null leaves the field as it is.
template <class T>
bool ReadInto(const Json& value, const std::string& name, T& field) {
    // The false result lets ReadRow skip SetValueStr and SetTag for a null member.
    if (value.is_null()) return false;
    try {
        engine::json::Read(value, field);
    } catch (const RecordError& e) {
        // Adds the member's name to the message; ReadTable puts the table, row number and id in
        // front of it.
        throw RecordError("member \"" + name + "\": " + e.what());
    }
    return true;
}

// The members of one row, in the row's order, so that a later member overrides an earlier one.
BagItemConfig ReadRow(const Json& row, ValueCommandParser& parser) {
    engine::json::ExpectObject(row, "an item table row");
    BagItemConfig c;
    for (const auto& [name, value] : row.items()) {
        // A member whose name matches no branch below is passed over without an error.
        std::string text;
        if (name == "id")
            ReadInto(value, name, c.id);
        else if (name == "price")
            ReadInto(value, name, c.price);
        else if (name == "canSell")
            ReadInto(value, name, c.canSell);
        else if (name == "dropFromIcon")
            ReadInto(value, name, c.dropFromIcon);
        else if (name == "dropTime")
            ReadInto(value, name, c.dropTime);
        else if (name == "itemType")
            ReadInto(value, name, c.itemType);
        else if (name == "itemTags")
            ReadInto(value, name, c.itemTags);
        else if (name == "prefabPath")
            ReadInto(value, name, c.prefabPath);
        else if (name == "iconPath")
            ReadInto(value, name, c.iconPath);
        else if (name == "overlayCount")
            ReadInto(value, name, c.overlayCount);
        else if (name == "valueStr") {
            if (ReadInto(value, name, text)) c.SetValueStr(text, parser);
        } else if (name == "tag") {
            // A "tag" with text that comes after "itemTags" replaces that list, because SetTag
            // clears the tags first.
            if (ReadInto(value, name, text)) c.SetTag(text);
        } else if (name == "buildItem") {
            if (value.is_null()) {
                // A null leaves the item without a recipe, while {} gives an empty one; canCreat
                // is false for both.
                c.buildItem.reset();
                continue;
            }
            if (!value.is_object())
                throw RecordError("member \"buildItem\": expected an object of part ids to counts");
            BagItemConfig::BuildRecipe recipe;
            // The quotes inside the name close and reopen those ReadInto adds, so a bad count for
            // part "wood" reads: member "buildItem": "wood": and the cause. A null count stays 0.
            for (const auto& [part, need] : value.items())
                ReadInto(need, "buildItem\": \"" + part, recipe.emplace_back(part, 0).second);
            c.buildItem = std::move(recipe);
        }
    }
    return c;
}

}  // namespace

void BagSystem::ReadTable(const engine::TextAsset* bagItemMap, ValueCommandParser& parser) {
    // Both views are emptied before the asset is checked, so a missing table leaves no rows from
    // an earlier read. Rows that others still hold live on through their shared pointers.
    items.clear();
    itemConfigDic.clear();
    if (!bagItemMap) {
        engine::Log::Error("item table: no table asset is set, so no item is known");
        return;
    }
    const std::string& table = bagItemMap->Where();
    Json rows;
    try {
        rows = engine::json::Parse(bagItemMap->text);
        if (!rows.is_array())
            throw RecordError(std::string("expected an array of rows, found ") +
                              engine::json::KindName(rows));
    } catch (const std::exception& e) {
        throw engine::AssetError(fmt::format("item table \"{}\" cannot be read: {}", table, e.what()));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::shared_ptr<BagItemConfig> row;
        try {
            row = std::make_shared<BagItemConfig>(ReadRow(rows[i], parser));
        } catch (const std::exception& e) {
            // The id is taken from the raw JSON, since the row never became a config. It is dumped
            // as it stands, whatever its kind, and the replace handler keeps invalid UTF-8 from
            // throwing inside this catch.
            const Json* id = rows[i].is_object() && rows[i].contains("id") ? &rows[i].at("id") : nullptr;
            throw engine::AssetError(fmt::format(
                "item table \"{}\" row {} ({}) cannot be read: {}", table, i,
                id ? id->dump(-1, ' ', false, Json::error_handler_t::replace) : "no id", e.what()));
        }
        // The first row with an id wins; a repeat is logged and skipped, and loading goes on,
        // unlike an unreadable row, which ends it.
        if (itemConfigDic.contains(row->id)) {
            engine::Log::Error(fmt::format(
                "item table \"{}\" row {}: the id \"{}\" is already in the table; the row is left out", table,
                i, row->id));
            continue;
        }
        // The dictionary takes its copy of the pointer before the list moves it away.
        itemConfigDic.emplace(row->id, row);
        items.push_back(std::move(row));
    }
}

void BagSystem::Init(const engine::TextAsset* bagItemMap, ValueCommandParser& parser, ItemWearer& wearer) {
    // The table has to be read before the kit is added, because AddItem looks each id up in it. If
    // it throws, the containers and the record are still untouched.
    ReadTable(bagItemMap, parser);
    // Destroys the containers of an earlier Init, so pointers obtained from GetContainer before
    // this are no longer valid.
    itemContainerDic.clear();
    if (auto loaded = SaveManager::LoadObject<ItemSystemSaveData>("Item", "SystemSave"))
        saveData = std::move(*loaded);
    else
        saveData = ItemSystemSaveData{};
    auto& keys = saveData.containerKeys;
    // erase already returns the next key, so the iterator advances by hand just for keys that are
    // kept: "Bag", "Box", "Bag" becomes "Bag", "Box".
    for (auto it = keys.begin(); it != keys.end();) {
        if (itemContainerDic.contains(*it)) {
            engine::Log::Error(
                fmt::format("item containers: \"{}\" is listed twice; it is loaded once", *it));
            it = keys.erase(it);
            continue;
        }
        auto bag = std::make_unique<BagBase>(*this);
        bag->Init(*it);
        itemContainerDic.emplace(*it, std::move(bag));
        ++it;
    }
    if (!GetContainer(kBag)) {
        // The bag, its three items and the note that they are still to be worn land in one write: a
        // run that ends here leaves either no game begun or the whole kit.
        SaveManager::SaveTogether([this] {
            // Set before AddContainer, whose Save writes the record, so the note is stored along
            // with the new key.
            saveData.startingKitToWear = true;
            BagBase* bag = AddContainer(kBag);
            for (const auto& s : kStartingKit) bag->AddItem(s.id, 1);
        });
        WearStartingKit(wearer);
    } else if (saveData.startingKitToWear) {
        // An earlier run ended before the kit was recorded as worn.
        WearStartingKit(wearer);
    }
}

void BagSystem::WearStartingKit(ItemWearer& wearer) {
    // The note goes once every request is over, after the player's record holds what was worn.
    auto left = std::make_shared<int>(static_cast<int>(std::size(kStartingKit)));
    // The counter is shared because a request may finish after this function has returned. The
    // callback also holds this, so the system has to outlive the requests.
    auto settled = [this, left] {
        // With three items the count goes 2, 1, 0, and just the last call clears the note. If a
        // request never reports back, the note stays and the next Init wears the kit again.
        if (--*left > 0) return;
        saveData.startingKitToWear = false;
        Save();
    };
    for (const auto& s : kStartingKit) {
        // An id the table lacks counts as settled at once; otherwise the count would never reach
        // 0.
        if (auto config = GetItemConfigById(s.id))
            wearer.WearItem(std::move(config), s.slot, settled);
        else
            settled();
    }
}

BagBase* BagSystem::GetContainer(const std::string& key) {
    auto it = itemContainerDic.find(key);
    return it == itemContainerDic.end() ? nullptr : it->second.get();
}

const BagBase* BagSystem::GetContainer(const std::string& key) const {
    auto it = itemContainerDic.find(key);
    return it == itemContainerDic.end() ? nullptr : it->second.get();
}

BagBase* BagSystem::AddContainer(const std::string& key) {
    if (BagBase* existing = GetContainer(key)) {
        engine::Log::Error(fmt::format("item containers: \"{}\" exists already", key));
        return existing;
    }
    saveData.containerKeys.push_back(key);
    auto bag = std::make_unique<BagBase>(*this);
    // Init takes up a record already stored under this key, so a container added here need not
    // start empty.
    bag->Init(key);
    // The plain pointer is taken before ownership moves to the dictionary; the bag itself does not
    // move, so it stays valid.
    BagBase* made = bag.get();
    itemContainerDic.emplace(key, std::move(bag));
    Save();
    return made;
}

std::shared_ptr<const BagItemConfig> BagSystem::GetItemConfigById(const std::string& id) const {
    auto it = itemConfigDic.find(id);
    if (it != itemConfigDic.end()) return it->second;
    engine::Log::Error("不存在的物品id" + id);
    return nullptr;
}

std::string BagSystem::GetItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::consumables:
            return Mutilang::Get("ItemType_consumables");
        case ItemType::eqiup:
            return Mutilang::Get("ItemType_eqiup");
        case ItemType::all:
            return Mutilang::Get("ItemType_all");
    }
    // Reached by a number outside the enum: 7 shows as "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

std::vector<std::shared_ptr<const BagItemConfig>> BagSystem::GetAllConfigByTag(const std::string& tag) const {
    std::vector<std::shared_ptr<const BagItemConfig>> out;
    for (const auto& row : items)
        if (row->IsThisTag(tag)) out.push_back(row);
    return out;
}

void BagSystem::Save() {
    SaveManager::SaveObject("Item", "SystemSave", saveData);
}

std::string BagSystem::GetAndAddUUId() {
    // Wraps instead of overflowing: a damaged record may hold the largest value.
    saveData.uuidIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(saveData.uuidIndex) + 1u);
    // Stored before the id is handed out, so a later run continues after it: with 41 in the record
    // this call returns "42".
    Save();
    return std::to_string(saveData.uuidIndex);
}

}  // namespace game
