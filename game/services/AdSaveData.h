#pragma once
// AdSaveData: the ad manager's record, stored under ("AD", "Data"): how many rewarded videos finished and
// when the ad-free card ends.

#include <cstdint>
#include <string>

#include "engine/io/JsonFwd.h"
#include "game/services/CurrentTimeProvider.h"

namespace game {

class AdSaveData {
public:
    std::int32_t VideoAdPlayCount = 0;  // finished rewarded videos, ad-free short-cuts included
    // The end of the ad-free card, in seconds since 1970-01-01 00:00 UTC (Expand::ToTimeStamp); 0: never
    // bought.
    std::int64_t freeAdCardDate = 0;

    void Save() const;
    // Extends the card by `day` days (day × 86400 s, in 64 bits) from the later of now, read from `clock`
    // whether or not it reached a time server, and the card's end; saves and shows the tip
    // "免广告卡截至到:{0}" with the new end as local "yyyy-MM-dd HH:mm:ss". The end stops at the ends
    // of the 64-bit range.
    void AddFreeCard(std::int32_t day, CurrentTimeProvider& clock);
    // Whether the card is active: `clock` has a network time and the card's end is not before its now.
    bool IsFreeCardActive(CurrentTimeProvider& clock) const;

    // A card end as local "yyyy-MM-dd" and as local "yyyy-MM-dd HH:mm:ss"; a stamp beyond what four
    // year digits show (a damaged record) shows as the first or last day of 0001 to 9999.
    static std::string DateText(std::int64_t stamp);
    static std::string DateTimeText(std::int64_t stamp);
};
DAYNIGHT_JSON_RECORD_DECLARE(AdSaveData);

}  // namespace game
