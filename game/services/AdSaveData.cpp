/*
 * Computes, saves and formats the end of the ad-free card, held as one count of seconds. An
 * extension reads the clock, moves the end and saves it before the tip shows it, and the activity
 * test compares the same count with the clock's now.
 */
#include "game/services/AdSaveData.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/io/JsonRecord.h"
#include "game/core/Expand.h"
#include "game/core/Mutilang.h"
#include "game/items/TextTip.h"
#include "game/save/SaveManager.h"

namespace game {

DAYNIGHT_JSON_RECORD(AdSaveData, VideoAdPlayCount, freeAdCardDate)

namespace {

constexpr std::int64_t kDaySeconds = 86400;
// 0001-01-02 and 9999-12-31 00:00:00 UTC: in every local zone, dates that four year digits can show.
constexpr std::int64_t kFirstShown = -62135596800 + 86400;
constexpr std::int64_t kLastShown = 253402214400;

// The clamp comes before the conversion, so an end that AddFreeCard stopped at a 64-bit limit
// still yields a date.
engine::DateTime Shown(std::int64_t stamp) {
    return Expand::ToTimestamp(std::clamp(stamp, kFirstShown, kLastShown));
}

}  // namespace

void AdSaveData::Save() const {
    SaveManager::SaveObject("AD", "Data", *this);
}

void AdSaveData::AddFreeCard(std::int32_t day, CurrentTimeProvider& clock) {
    const std::int64_t now = Expand::ToTimeStamp(clock.GetCurrentTime());
    // A running card grows from its end, a lapsed one from now: with now 1000, end 5000 and 1 day,
    // the new end is 5000 + 86400 = 91400.
    const std::int64_t from = std::max(now, freeAdCardDate);
    const std::int64_t length = static_cast<std::int64_t>(day) * kDaySeconds;
    std::int64_t end;
    // The sign of the length tells which limit the sum crossed.
    if (__builtin_add_overflow(from, length, &end))
        end =
            length > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    freeAdCardDate = end;
    Save();
    TextTip::Show(Mutilang::Get("免广告卡截至到:{0}", DateTimeText(freeAdCardDate)));
}

bool AdSaveData::IsFreeCardActive(CurrentTimeProvider& clock) const {
    // Without network time the clock's date is not read at all; the second equal to the end still
    // counts as active.
    return clock.IsInitNetworkTime() && freeAdCardDate >= Expand::ToTimeStamp(clock.GetCurrentTime());
}

std::string AdSaveData::DateText(std::int64_t stamp) {
    const engine::DateTime d = Shown(stamp);
    return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day);
}

std::string AdSaveData::DateTimeText(std::int64_t stamp) {
    const engine::DateTime d = Shown(stamp);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", d.year, d.month, d.day, d.hour, d.minute,
                       d.second);
}

}  // namespace game
