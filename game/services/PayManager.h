#pragma once
// PayManager: the wallet of the in-game currency, "diamond". The balance is never stored: two ledgers
// that only grow, the incomes (charges) and the amounts paid, are stored under ("payData",
// "ChargeRecord") and ("payData", "PayRecord"), and the balance is their difference, in 64-bit sums.
// Every change is saved at once, announced through onDiamondChangeEvent and followed by a request for a
// save backup a few seconds later. The game manager makes it at start-up and holds it in GM::payManager
// for the life of the scene; it is also the balance the diamond label reads (GM::diamondBalance). Main
// thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/io/JsonFwd.h"
#include "game/core/MultiBool.h"
#include "game/items/DiamondWallet.h"
#include "game/ui/DiamondBalance.h"

namespace game {

// One income.
class PayData {
public:
    enum class GetFunctionType : std::int32_t {
        Null = 0,
        Charge = 1,
        Task = 2,
        Signin = 3,
        UpgradeBack = 4,
        Gift = 5,
        Battle = 6,
        BattleDouble = 7,
        Ad = 8,
    };

    std::int64_t count = 0;  // diamonds gained
    std::int32_t price = 0;  // money paid for them; 0 for gifts
    GetFunctionType getType = GetFunctionType::Null;
};
DAYNIGHT_JSON_RECORD_DECLARE(PayData);

class PayManager : public DiamondWallet, public DiamondBalance {
public:
    static constexpr float kBackupWait = 3;  // seconds of real time from a change to its backup

    PayManager() = default;
    PayManager(const PayManager&) = delete;
    PayManager& operator=(const PayManager&) = delete;

    std::vector<PayData> datas;             // nothing uses it
    VoidNullFunction onDiamondChangeEvent;  // whenever the balance may have changed

    // Loads the ledgers and computes the balance.
    void Init();
    // Adds an income. A count of 0 does nothing; a negative one is refused with two errors,
    // "充值金额为什么是复数?" and the count. Otherwise saves, announces and asks for a backup.
    void Charge(const PayData& payData);
    // Spends `amount`: false, with the event, when the balance is smaller; a negative amount is refused
    // with an error and changes nothing. `showPayPanel` has no effect.
    bool Pay(std::int64_t amount, bool showPayPanel);
    std::int64_t GetMoneyCount() const { return _amount; }
    // The money paid over all incomes, in 64 bits.
    std::int64_t GetTotleCharge() const;
    void RefreshMoneyCount();
    // Reads the two ledgers (a missing one stays as it is), computes the balance and announces it. An
    // entry that cannot be read is logged and counts 0, so the rest of its ledger is kept.
    void LoadAmount();
    void SaveAmout();

    void ChargeGift(std::int64_t count) override;
    std::int64_t DiamondAmount() const override { return _amount; }
    VoidNullFunction& DiamondChangeEvent() override { return onDiamondChangeEvent; }

    const std::vector<std::int64_t>& PayRecord() const { return _payRecord; }
    const std::vector<PayData>& ChargeRecord() const { return _chargeRecord; }

private:
    void Changed();

    std::vector<std::int64_t> _payRecord;  // every amount paid, in order
    std::vector<PayData> _chargeRecord;    // every income, in order
    std::int64_t _amount = 0;              // the balance
};

}  // namespace game
