/*
 * Drives a wallet and a store binding against the real save store, with a login service that only
 * records backup requests. StartWallet builds a new PayManager over whatever the store holds, so a
 * second call, alone or after ReloadStore, acts as the next run of the program. The balance is the
 * sum of the charge record less the sum of the pay record. The tests compare the balance, the
 * stored JSON, the announcements and the backup requests after each step.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/services/LoginManagerBase.h"
#include "game/services/PayManager.h"
#include "game/services/PayMangerBase.h"
#include "tests/services/ServicesFixture.h"

using namespace game;
using engine::LogLevel;
using Texts = std::vector<std::string>;

namespace {

// A login service that only records the backups asked of it.
class RecordingBackup : public LoginManagerBase {
public:
    // One entry per request, holding the wait it was given, in call order.
    std::vector<float> requests;
    void UpLoadSaveDataWithWait(float time) override { requests.push_back(time); }
    void LoginCallSdk() override {}
    void QuitLoginCallSdk() override {}
    void UploadSaveData() override {}
};

class PayManagerTest : public servicetest::ServicesTest {
protected:
    // A first or later run of the wallet over what is stored.
    PayManager& StartWallet() {
        // The listener and the backup must be in place before Init, because Init already announces
        // the loaded balance. The item manager is given the same wallet, so that a gain of
        // "diamond" ends up in its charge record.
        gm->payManager = std::make_shared<PayManager>();
        gm->loginManager = backup;
        gm->payManager->onDiamondChangeEvent.Add(*this, [this] { ++changes; });
        gm->payManager->Init();
        gm->itemManager->wallet = gm->payManager;
        return *gm->payManager;
    }
    // The default price of 0 adds to the balance but nothing to the total charged. The default
    // type is stored as getType 1.
    static PayData Income(std::int64_t count, std::int32_t price = 0,
                          PayData::GetFunctionType type = PayData::GetFunctionType::Charge) {
        PayData d;
        d.count = count;
        d.price = price;
        d.getType = type;
        return d;
    }

    // Shared by every wallet a test starts, so requests add up across restarts unless the test
    // clears them.
    std::shared_ptr<RecordingBackup> backup = std::make_shared<RecordingBackup>();
    int changes = 0;
};

TEST_F(PayManagerTest, IncomesLessPaymentsMakeTheBalanceWhichComesBackAfterARestart) {
    PayManager& wallet = StartWallet();
    EXPECT_EQ(changes, 1) << "loading announces the balance";
    // The gift is stored as an income with price 0 and getType 5, and only it shows a tip. The
    // balance is 100 + 50 - 30 = 120, the total charged is 0 + 6 = 6, and the announcements are
    // one for loading plus three changes.
    gm->itemManager->AddItem("diamond", 100);
    wallet.Charge(Income(50, 6));
    EXPECT_TRUE(wallet.Pay(30, true));
    EXPECT_EQ(wallet.GetMoneyCount(), 120);
    EXPECT_EQ(wallet.GetTotleCharge(), 6);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(backup->requests, (std::vector<float>{3, 3, 3})) << "each change asks for a backup 3 s later";
    EXPECT_EQ(rec.Events(), (Texts{"TextTipPanel:恭喜获得100金币"}));
    EXPECT_EQ(SaveManager::Load("payData", "PayRecord"), Json::parse("[30]"));
    EXPECT_EQ(SaveManager::Load("payData", "ChargeRecord"),
              Json::parse(R"([{"count":100,"price":0,"getType":5},{"count":50,"price":6,"getType":1}])"))
        << "the gift of the item counts";

    // Drops the values held in memory and reads the store again, so the 120 below can only come
    // from what was saved.
    ReloadStore();
    PayManager& again = StartWallet();
    EXPECT_EQ(again.GetMoneyCount(), 120);
    EXPECT_EQ(again.GetTotleCharge(), 6);
    EXPECT_TRUE(again.Pay(120, false)) << "a payment of the whole balance";
    EXPECT_EQ(again.GetMoneyCount(), 0);
}

// The balance of 10 makes a payment of 11 the smallest one that is too large. It is refused
// without an error yet still announced once, while the other refusals announce nothing. A charge
// of 0 is dropped silently, and a negative one logs two separate error texts.
TEST_F(PayManagerTest, RefusedChangesStoreNothingAndAskForNoBackup) {
    PayManager& wallet = StartWallet();
    wallet.Charge(Income(10));
    const struct {
        const char* what;
        std::function<bool()> change;
        bool result;
        Texts errors;
        int announced;
    } refusals[] = {
        {"charge 0",
         [&] {
             // Charge gives no result, so the row returns true itself to share the table's form.
             wallet.Charge(Income(0));
             return true;
         },
         true,
         {},
         0},
        {"charge -5",
         [&] {
             wallet.Charge(Income(-5));
             return true;
         },
         true,
         {"充值金额为什么是复数?", "-5"},
         0},
        {"pay -1",
         [&] { return wallet.Pay(-1, false); },
         false,
         {"paying a negative amount (-1) is refused"},
         0},
        {"pay 11", [&] { return wallet.Pay(11, false); }, false, {}, 1},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        // Each row starts from empty records, so what it finds comes from its own change alone.
        log.Clear();
        changes = 0;
        backup->requests.clear();
        // An unchanged save count shows that nothing was written, not even the same values again.
        const std::int64_t stamps = SaveManager::SaveCount();
        EXPECT_EQ(r.change(), r.result);
        EXPECT_EQ(log.Texts(LogLevel::Error), r.errors);
        EXPECT_EQ(changes, r.announced);
        EXPECT_TRUE(backup->requests.empty());
        EXPECT_EQ(SaveManager::SaveCount(), stamps);
        EXPECT_EQ(wallet.GetMoneyCount(), 10);
    }
    EXPECT_EQ(wallet.PayRecord().size(), 0u);
    EXPECT_EQ(wallet.ChargeRecord().size(), 1u);
}

TEST_F(PayManagerTest, SumsAreTakenIn64BitsAndDamagedEntriesCountNothing) {
    PayManager& wallet = StartWallet();
    constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
    // Each amount is above the 32-bit maximum of 2147483647. The balance is 6000000000 -
    // 5000000000 = 1000000000, and the prices add up to 4294967294, which would not fit 32 bits
    // either.
    wallet.Charge(Income(3'000'000'000, kMax32));
    wallet.Charge(Income(3'000'000'000, kMax32));
    EXPECT_TRUE(wallet.Pay(5'000'000'000, false));
    EXPECT_EQ(wallet.GetMoneyCount(), 1'000'000'000);
    EXPECT_EQ(wallet.GetTotleCharge(), std::int64_t{2} * kMax32);

    constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
    // The incomes alone pass the 64-bit maximum by 5, and the negative stored payment raises the
    // balance further when it is subtracted. "lots" and "x" count as 0 and log one error each,
    // which gives the 2 below.
    SaveManager::Save("payData", "ChargeRecord",
                      Json::parse(R"([{"count": 9223372036854775807}, {"count": 5}, {"count": "lots"}])"));
    SaveManager::Save("payData", "PayRecord", Json::parse(R"([-9223372036854775807, "x", 2])"));
    log.Clear();
    PayManager& damaged = StartWallet();
    EXPECT_EQ(damaged.GetMoneyCount(), kMax64) << "the balance stops at the end of the range";
    EXPECT_EQ(log.Count(LogLevel::Error, "存档损坏 payData"), 2u);
    EXPECT_EQ(damaged.ChargeRecord().size(), 3u) << "a damaged entry keeps its place";
    EXPECT_EQ(damaged.PayRecord(), (std::vector<std::int64_t>{-9223372036854775807, 0, 2}));

    // A record that is no list at all is taken as empty with a single error, so the balance is 7 -
    // 0.
    SaveManager::Save("payData", "PayRecord", Json::parse(R"({"paid": 3})"));
    SaveManager::Save("payData", "ChargeRecord", Json::parse(R"([{"count": 7}])"));
    log.Clear();
    EXPECT_EQ(StartWallet().GetMoneyCount(), 7);
    EXPECT_EQ(log.Count(LogLevel::Error, "存档损坏 payData  PayRecord: expected a list"), 1u);
}

// A store binding that records what it is asked.
class ScriptedStore : public PayMangerBase {
public:
    explicit ScriptedStore(testsupport::Recorder& calls_) : calls(&calls_) {}

protected:
    // Adds the number of loaded records to the text, so "init 1" shows that they are read before
    // the SDK is started.
    void InitCallSDK() override { calls->Add("init " + std::to_string(payRecordDatas.size())); }
    void PayCallSDK(const std::string& id) override { calls->Add("pay " + id); }

private:
    testsupport::Recorder* calls;
};

// Pay only passes the id to the SDK, and a record is added once PayCallBack reports success. The
// declined "gem2" therefore leaves no trace, and the later success is appended behind the stored
// "gem1".
TEST_F(PayManagerTest, AStoreRecordsOnlyThePurchasesItReportsPaid) {
    SaveManager::Save("PayDatas", "data", Json::parse(R"([{"id": "gem1", "callBackData": "r1"}])"));
    ScriptedStore store(rec);
    store.Init();
    store.Pay("gem2");
    store.PayCallBack(false, "gem2", "declined");
    store.PayCallBack(true, "gem2", "r2");
    EXPECT_EQ(rec.Events(), (Texts{"init 1", "pay gem2"}));
    EXPECT_EQ(SaveManager::Load("PayDatas", "data"),
              Json::parse(R"([{"id":"gem1","callBackData":"r1"},{"id":"gem2","callBackData":"r2"}])"));
}

}  // namespace
