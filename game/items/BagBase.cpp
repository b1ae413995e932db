/*
 * Additions and removals edit the cells in memory, log the real change, and then go through Save,
 * which writes the whole record and raises OnChangeEvent. Item rules such as stacking and tags
 * come from the BagSystem table, looked up by id at each use. Init has to run first, because it
 * sets the key that Save writes under.
 */
#include "game/items/BagBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/io/JsonRecord.h"
#include "engine/platform/Log.h"
#include "game/items/BagItemConfig.h"
#include "game/items/BagSystem.h"
#include "game/save/SaveManager.h"

namespace game {

DAYNIGHT_JSON_RECORD(CellData, itemId, count)
DAYNIGHT_JSON_RECORD(BagBase::BagSaveData, itemList)

namespace {

// Counts come from saves and callers; their sums are kept within the stored 32-bit range.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Every change of the bag reaches the log, so a run without a screen shows what the player gets and spends.
void LogChange(const std::string& id, std::int64_t change) {
    if (change != 0) engine::Log::Info(fmt::format("bag: {:+} {}", change, id));
}

}  // namespace

void BagBase::Init(const std::string& saveKey) {
    containerKey = saveKey;
    if (auto loaded = SaveManager::LoadObject<BagSaveData>("Item", saveKey))
        saveData = std::move(*loaded);
    else
        saveData = BagSaveData{};
    OnChangeEvent.Raise();
}

void BagBase::AddItem(const std::string& id, std::int32_t count) {
    const auto config = bagSystem->GetItemConfigById(id);
    if (!config) return;
    auto& cells = saveData.itemList;
    CellData* target = nullptr;
    if (config->overlayCount) {
        // The search runs from the back, so a stacking item joins its newest cell.
        const auto last =
            std::find_if(cells.rbegin(), cells.rend(), [&](const CellData& c) { return c.itemId == id; });
        if (last != cells.rend()) target = &*last;
    }
    // An item that does not stack gets one new cell per call with the whole count: adding 3 makes
    // one cell of 3.
    if (!target) target = &cells.emplace_back(CellData{id, 0});
    const std::int32_t before = target->count;
    // The sum is made in 64 bits and then clamped: 2147483640 plus 10 stops at 2147483647, and the
    // log shows +7.
    target->count = Clamp32(static_cast<std::int64_t>(target->count) + count);
    LogChange(id, static_cast<std::int64_t>(target->count) - before);
    Save();
    OnAddItemEvent.Raise(*config, count);
}

std::int32_t BagBase::GetCount(const std::string& id) const {
    std::int64_t sum = 0;
    for (const CellData& c : saveData.itemList)
        if (c.itemId == id) sum += c.count;
    return Clamp32(sum);
}

void BagBase::RemoveItemByType(const std::string& id, std::int32_t count) {
    std::int64_t left = count;
    auto& cells = saveData.itemList;
    std::vector<bool> emptied(cells.size(), false);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        CellData& cell = cells[i];
        if (cell.itemId != id) continue;
        const std::int64_t held = cell.count;
        // With cells of 2 and 5 and a request for 4, the first drops to 0 and leaves 2 to take,
        // and the second drops to 3.
        if (left > held) {
            cell.count = 0;
            left -= held;
        } else {
            cell.count = Clamp32(held - left);
            left = 0;
        }
        emptied[i] = cell.count <= 0;
        if (left == 0) break;
    }
    // Closes the gaps in one pass and keeps the cells' order; the index test avoids moving a cell
    // onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (emptied[i]) continue;
        if (kept != i) cells[kept] = std::move(cells[i]);
        ++kept;
    }
    cells.resize(kept);
    // This is the amount taken, negated: asking for 10 when 7 are held leaves 3 and logs -7.
    LogChange(id, left - count);
    if (left > 0) engine::Log::Error("先判断数量再移除");
    Save();
}

void BagBase::Save() {
    SaveManager::SaveObject("Item", containerKey, saveData);
    OnChangeEvent.Raise();
}

std::vector<CellData> BagBase::GetAllItemByTag(const std::string& tag) const {
    std::vector<CellData> out;
    for (const CellData& c : saveData.itemList) {
        // A count of 0 passes. Testing before the lookup keeps a negative cell with an unknown id
        // out of the log.
        if (c.count < 0) continue;
        const auto config = bagSystem->GetItemConfigById(c.itemId);
        if (config && config->IsThisTag(tag)) out.push_back(c);
    }
    return out;
}

}  // namespace game
