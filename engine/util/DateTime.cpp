/*
 * Converts between calendar fields and second counts. Local and UTC times come from the C
 * library's conversions, while zone-free arithmetic turns a date into a day number and back with
 * integer formulas. Adding seconds goes through that day number, so carries over days, months and
 * leap years need no code of their own.
 */
#include "engine/util/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too, so yoe stays in 0..399: y = -1 gives era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and
    // doe 135080; 4 * 146097 + 135080 - 719468 = 0.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and yields year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

DateTime FromTm(const std::tm& t) {
    DateTime d;
    d.year = t.tm_year + 1900;
    d.month = t.tm_mon + 1;
    d.day = t.tm_mday;
    d.hour = t.tm_hour;
    d.minute = t.tm_min;
    d.second = t.tm_sec;
    return d;
}

}  // namespace

DateTime DateTime::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    DateTime d = FromUnixLocal(static_cast<std::int64_t>(std::floor(static_cast<double>(ms) / 1000.0)));
    // Kept in 0..999 before 1970 as well, matching the floor above: -1 ms is second -1 and
    // millisecond 999.
    d.millisecond = static_cast<int>(((ms % 1000) + 1000) % 1000);
    return d;
}

DateTime DateTime::FromUnixLocal(std::int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}

DateTime DateTime::FromUnixUtc(std::int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

double DateTime::CivilSeconds() const {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second) + millisecond / 1000.0;
}

DateTime DateTime::FromCivilSeconds(double seconds) {
    const double whole = std::floor(seconds);
    auto total = static_cast<std::int64_t>(whole);
    DateTime d;
    d.millisecond = static_cast<int>(std::lround((seconds - whole) * 1000.0));
    // Rounding can reach a full second: 1.9996 gives 1000 ms, which becomes second 2 and 0 ms.
    if (d.millisecond >= 1000) {
        d.millisecond -= 1000;
        ++total;
    }
    std::int64_t days = total / 86400;
    std::int64_t rest = total % 86400;
    // Division truncates toward zero, so times before 1970 are moved to the previous day: -1
    // becomes day -1 and 86399, that is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest / 60 % 60);
    d.second = static_cast<int>(rest % 60);
    return d;
}

}  // namespace engine
