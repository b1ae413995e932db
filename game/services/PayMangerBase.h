#pragma once
// PayMangerBase: the base of a purchase service bound to a store, with its record of the purchases that
// the store reported as paid, stored under ("PayDatas", "data"). No store is bound in the game, so
// nothing derives from it yet. Main thread only.

#include <string>
#include <vector>

#include "engine/io/JsonFwd.h"

namespace game {

// One purchase that the store reported.
class PayRecordData {
public:
    std::string id;            // the store's product id
    std::string callBackData;  // the store's report
};
DAYNIGHT_JSON_RECORD_DECLARE(PayRecordData);

class PayMangerBase {
public:
    virtual ~PayMangerBase() = default;

    std::vector<PayRecordData> payRecordDatas;

    // Loads the record (empty when none was stored), then starts the store binding.
    virtual void Init();
    // Asks the store to sell the product `id`; the store answers through PayCallBack.
    void Pay(const std::string& id) { PayCallSDK(id); }
    // The store's answer: a success is recorded and saved; a failure changes nothing.
    virtual void PayCallBack(bool success, const std::string& id, const std::string& data);
    void SaveRecord() const;
    void DoPaySuccess(const std::string&, const std::string&) {}

protected:
    virtual void InitCallSDK() = 0;
    virtual void PayCallSDK(const std::string& id) = 0;
};

}  // namespace game
