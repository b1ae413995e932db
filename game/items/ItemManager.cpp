/*
 * Keeps a saved count per item name and routes a few special names to other services. Init loads
 * the stored counts and then the item list, which supplies display names; AddItem runs Init on
 * first use. AddItem picks a branch by name, and a name with the removal mark is passed on to
 * RemoveItem. Counts change in memory first, and Save then writes the whole record at once.
 */
#include "game/items/ItemManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/io/JsonRecord.h"
#include "engine/platform/Log.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/TextTip.h"
#include "game/save/SaveManager.h"

namespace game {

DAYNIGHT_JSON_RECORD(ItemManager::ItemManagerSaveData, haveItems)

namespace {

// The callers sum in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 comes in as
// 2147483648 and leaves as 2147483647.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The search restarts from the beginning after each cut, so a piece that a cut joins together goes
// too: "[REM[REMOVE]OVE]x" becomes "x". The piece must not be empty, or the loop would never end.
std::string WithoutAll(std::string text, const std::string& piece) {
    for (std::size_t pos; (pos = text.find(piece)) != std::string::npos;) text.erase(pos, piece.size());
    return text;
}

}  // namespace

void ItemManager::Init() {
    isInit = true;
    if (auto loaded = SaveManager::LoadObject<ItemManagerSaveData>("ItemManager", "Data"))
        itemManagerSaveData = std::move(*loaded);
    else
        itemManagerSaveData = ItemManagerSaveData{};
    ReadList();
}

void ItemManager::ReadList() {
    // Rows that GetItemConfig made up are dropped here as well. Each early return below leaves the
    // map empty, and names then serve as their own keys.
    itemDic.clear();
    const engine::TextAsset* list = GM::ins ? GM::ins->usefulAssets.itemConfig.get() : nullptr;
    if (!list) {
        engine::Log::Error("item list: no list asset is set, so every name is its own name key");
        return;
    }
    engine::json::Json rows;
    try {
        rows = engine::json::Parse(list->text);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("item list \"{}\" cannot be read: {}", list->Where(), e.what()));
        return;
    }
    if (!rows.is_array()) {
        engine::Log::Error(fmt::format("item list \"{}\" cannot be read: expected an array of rows, found {}",
                                       list->Where(), engine::json::KindName(rows)));
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto row = std::make_shared<ItemConfig>();
        try {
            ReadRecord(rows[i], *row);
        } catch (const engine::json::RecordError& e) {
            engine::Log::Error(fmt::format("item list \"{}\" row {} cannot be read and is left out: {}",
                                           list->Where(), i, e.what()));
            continue;
        }
        if (itemDic.contains(row->id)) {
            engine::Log::Error(
                fmt::format("item list \"{}\" row {}: the id \"{}\" is already listed; the row is "
                            "left out",
                            list->Where(), i, row->id));
            continue;
        }
        itemDic.emplace(row->id, std::move(row));
    }
}

void ItemManager::AddItem(const std::string& name, std::int32_t count) {
    engine::Log::Info("添加物品" + name + "  " + std::to_string(count));
    if (!isInit) Init();
    if (name == diamondName) {
        if (auto w = wallet.lock()) {
            w->ChargeGift(count);
            TextTip::Show(Mutilang::Get("恭喜获得{0}/*金币*/", std::to_string(count)));
        } else {
            engine::Log::Error("item counts: \"diamond\" has no wallet to charge; nothing is added");
        }
    } else if (name == actorUnlockName) {
        // Nothing to count: the name is kept for the rewards that name it.
    } else {
        // Not an exclusive case: after the card is extended, the name is still counted below like
        // an ordinary item.
        if (name == freeCardName) {
            if (auto card = adFreeCard.lock())
                card->AddFreeCard(count);
            else
                engine::Log::Error(
                    "item counts: \"免广告日卡\" has no ad manager, so the ad-free card is not extended");
        }
        if (name.find(removeMark) != std::string::npos) {
            // "[REMOVE]coin" with 3 takes 3 from "coin"; this path shows no tip.
            RemoveItem(WithoutAll(name, removeMark), count);
        } else {
            // A new name starts at 0 here. The count is stored before the tip is built because
            // GetItemCount reads it back: with 5 held and 3 gained, the tip gets 3 and 8.
            auto& held = itemManagerSaveData.haveItems[name];
            held = Clamp32(static_cast<std::int64_t>(held) + count);
            const auto config = GetItemConfig(name);
            TextTip::Show(Mutilang::Get("获得{0}×{1}(当前共有{2})", config->GetName(), std::to_string(count),
                                        std::to_string(GetItemCount(name))));
        }
    }
    Save();
}

void ItemManager::RemoveItem(const std::string& name, std::int32_t count) {
    auto& items = itemManagerSaveData.haveItems;
    if (auto it = items.find(name); it != items.end()) {
        it->second = Clamp32(static_cast<std::int64_t>(it->second) - count);
        // With 5 held, taking 5 or 9 drops the entry either way, so no shortfall is carried into
        // later gains.
        if (it->second <= 0) items.erase(it);
    }
    Save();
}

std::int32_t ItemManager::GetItemCount(const std::string& name) const {
    const auto& items = itemManagerSaveData.haveItems;
    auto it = items.find(name);
    return it == items.end() ? 0 : it->second;
}

std::shared_ptr<const ItemConfig> ItemManager::GetItemConfig(const std::string& id) {
    auto it = itemDic.find(id);
    if (it != itemDic.end()) return it->second;
    auto made = std::make_shared<ItemConfig>();
    // The made row goes into itemDic, so later calls for the id return the same object until
    // ReadList clears the map.
    made->id = id;
    made->nameKey = id;
    itemDic.emplace(id, made);
    return made;
}

void ItemManager::Save() {
    SaveManager::SaveObject("ItemManager", "Data", itemManagerSaveData);
}

}  // namespace game
