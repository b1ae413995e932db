/*
 * Keeps the list of successful purchase reports, loading it at start-up and writing it back whole
 * after each new success.
 */
#include "game/services/PayMangerBase.h"

#include "engine/io/JsonRecord.h"
#include "game/save/SaveManager.h"

namespace game {

DAYNIGHT_JSON_RECORD(PayRecordData, id, callBackData)

void PayMangerBase::Init() {
    if (auto loaded = SaveManager::LoadObject<std::vector<PayRecordData>>("PayDatas", "data"))
        payRecordDatas = std::move(*loaded);
    else
        payRecordDatas.clear();
    // Comes after the load, which would otherwise overwrite a purchase reported while the binding
    // starts.
    InitCallSDK();
}

void PayMangerBase::PayCallBack(bool success, const std::string& id, const std::string& data) {
    if (!success) return;
    payRecordDatas.push_back(PayRecordData{id, data});
    SaveRecord();
}

void PayMangerBase::SaveRecord() const {
    SaveManager::SaveObject("PayDatas", "data", payRecordDatas);
}

}  // namespace game
