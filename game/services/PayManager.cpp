/*
 * Works out a balance by replaying two lists, and writes both back after each change. Charge and
 * Pay check their argument, append one entry and hand over to Changed, which saves, recomputes,
 * raises the event and asks for a backup. LoadAmount fills the lists from the save without writing
 * anything. _amount is only a cached result: code that alters a list must call RefreshMoneyCount
 * before the balance is read or announced.
 */
#include "game/services/PayManager.h"

#include <fmt/format.h>

#include <limits>

#include "engine/io/JsonRecord.h"
#include "engine/platform/Log.h"
#include "game/core/GM.h"
#include "game/save/SaveManager.h"
#include "game/services/LoginManagerBase.h"

namespace game {

DAYNIGHT_JSON_RECORD(PayData, count, price, getType)

namespace {

using engine::json::Json;
using engine::json::RecordError;

// Ledgers come from saves; their sums stop at the ends of the 64-bit range instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    // The builtin returns true on overflow, which needs two operands of the same sign, so the sign
    // of b tells which end was passed: the maximum plus 1 stays the maximum.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t diff;
    // Subtracting a negative b can only pass the upper end, and a positive b only the lower one.
    if (__builtin_sub_overflow(a, b, &diff))
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return diff;
}

void Damaged(const char* key, std::size_t i, const Json& entry, const std::string& why) {
    // The replace handler matters because a damaged entry may hold invalid UTF-8, on which a
    // strict dump would throw while the damage is being reported.
    engine::Log::Error(fmt::format("存档损坏 payData  {}  entry {} ({}) counts 0: {}", key, i,
                                   entry.dump(-1, ' ', false, Json::error_handler_t::replace), why));
}

// Reads a stored ledger entry by entry into `out`; nothing stored, or no list, leaves `out` as it is.
template <class T>
void ReadLedger(const char* key, std::vector<T>& out) {
    const Json stored = SaveManager::Load("payData", key);
    if (stored.is_null()) return;
    if (!stored.is_array()) {
        engine::Log::Error(
            fmt::format("存档损坏 payData  {}: expected a list, found {}; the ledger is not read", key,
                        engine::json::KindName(stored)));
        return;
    }
    std::vector<T> read;
    read.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        T& entry = read.emplace_back();
        try {
            engine::json::Read(stored[i], entry);
        } catch (const RecordError& e) {
            // Read may have filled some members before it threw, so the entry is reset whole. It
            // keeps its place: if the middle one of 5, x, 3 is refused, the ledger becomes 5, 0,
            // 3, and the next save stores that 0.
            entry = T{};
            Damaged(key, i, stored[i], e.what());
        }
    }
    out = std::move(read);
}

}  // namespace

void PayManager::Init() {
    LoadAmount();
    RefreshMoneyCount();
}

void PayManager::LoadAmount() {
    ReadLedger("PayRecord", _payRecord);
    ReadLedger("ChargeRecord", _chargeRecord);
    RefreshMoneyCount();
    onDiamondChangeEvent.Raise();
}

void PayManager::RefreshMoneyCount() {
    std::int64_t amount = 0;
    // The running total may dip below zero on the way: payments of 30 and 20 and an income of 100
    // go from -50 to 50.
    for (std::int64_t paid : _payRecord) amount = SaturatingSub(amount, paid);
    for (const PayData& income : _chargeRecord) amount = SaturatingAdd(amount, income.count);
    _amount = amount;
}

void PayManager::SaveAmout() {
    SaveManager::SaveObject("payData", "PayRecord", _payRecord);
    SaveManager::SaveObject("payData", "ChargeRecord", _chargeRecord);
}

void PayManager::Changed() {
    SaveAmout();
    // Must come before the event, since listeners that read the balance get the cached _amount.
    RefreshMoneyCount();
    onDiamondChangeEvent.Raise();
    // The login service backs the save up a few quiet seconds after the last change (none: no backup).
    if (GM::ins && GM::ins->loginManager) GM::ins->loginManager->UpLoadSaveDataWithWait(kBackupWait);
}

void PayManager::Charge(const PayData& payData) {
    if (payData.count == 0) return;
    if (payData.count < 0) {
        engine::Log::Error("充值金额为什么是复数?");
        engine::Log::Error(std::to_string(payData.count));
        return;
    }
    _chargeRecord.push_back(payData);
    Changed();
}

void PayManager::ChargeGift(std::int64_t count) {
    PayData gift;
    // The price stays 0, so a gift raises the balance but not GetTotleCharge. Charge applies its
    // checks for zero and negative counts here too.
    gift.count = count;
    gift.getType = PayData::GetFunctionType::Gift;
    Charge(gift);
}

bool PayManager::Pay(std::int64_t amount, bool) {
    if (amount < 0) {
        engine::Log::Error("paying a negative amount (" + std::to_string(amount) + ") is refused");
        return false;
    }
    RefreshMoneyCount();
    // The whole balance may be spent: with 50 left, 50 is accepted and leaves 0, while 51 is
    // refused and no ledger changes.
    if (_amount < amount) {
        RefreshMoneyCount();
        onDiamondChangeEvent.Raise();
        return false;
    }
    _payRecord.push_back(amount);
    Changed();
    return true;
}

std::int64_t PayManager::GetTotleCharge() const {
    std::int64_t total = 0;
    for (const PayData& income : _chargeRecord) total = SaturatingAdd(total, income.price);
    return total;
}

}  // namespace game
