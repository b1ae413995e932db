#pragma once
// Calendar date and time without a zone of its own, and the conversions to and from seconds since
// 1970-01-01 00:00 UTC through the system time zone (the TZ variable). Local means that zone.

#include <cstdint>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    constexpr bool operator==(const DateTime&) const = default;

    // The current local date and time, read from the wall clock.
    static DateTime Now();
    // The local date and time of `unixSeconds` (seconds since 1970-01-01 00:00 UTC).
    static DateTime FromUnixLocal(std::int64_t unixSeconds);
    static DateTime FromUnixUtc(std::int64_t unixSeconds);
    // Seconds of this calendar value counted from 1970-01-01 00:00 of the same calendar, ignoring any
    // zone; milliseconds as the fraction.
    double CivilSeconds() const;
    static DateTime FromCivilSeconds(double seconds);
    DateTime AddSeconds(double seconds) const { return FromCivilSeconds(CivilSeconds() + seconds); }
};

}  // namespace engine
