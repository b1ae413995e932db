#pragma once
// CurrentTimeProvider: the clock that dates the ad-free card. The network clock implements it
// (NetworkClock): a time asked of a time server once and advanced with the local clock, which the player
// cannot move by setting the device's time.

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

}  // namespace game
