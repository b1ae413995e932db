#pragma once
// CurrentTimeProvider: the clock that dates the ad-free card. The network clock implements it: a time
// asked of a time server once and advanced with the local clock, which the player cannot move by setting
// the device's time. LocalTimeProvider stands in where no network clock is given: the device's own
// clock, which never counts as network time unless a test says so.

#include <optional>

#include "engine/util/DateTime.h"

namespace game {

class CurrentTimeProvider {
public:
    virtual ~CurrentTimeProvider() = default;
    // Whether the time came from a time server; false: the local clock stands in for it.
    virtual bool IsInitNetworkTime() = 0;
    // The current local date and time.
    virtual engine::DateTime GetCurrentTime() = 0;
};

class LocalTimeProvider final : public CurrentTimeProvider {
public:
    std::optional<engine::DateTime> fixedTime;  // tests: the time it reads; none: the wall clock
    bool countsAsNetworkTime = false;           // tests: what IsInitNetworkTime answers

    bool IsInitNetworkTime() override { return countsAsNetworkTime; }
    engine::DateTime GetCurrentTime() override { return fixedTime ? *fixedTime : engine::DateTime::Now(); }
};

}  // namespace game
