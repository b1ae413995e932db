#pragma once
// DiamondBalance: what the interface reads of the diamond wallet, which lives with the platform
// services above it (GM::diamondBalance). The wallet implements it.

#include <cstdint>

#include "game/core/MultiBool.h"

namespace game {

class DiamondBalance {
public:
    virtual ~DiamondBalance() = default;
    // The balance: every income less every payment.
    virtual std::int64_t DiamondAmount() const = 0;
    // Raised whenever the balance may have changed.
    virtual VoidNullFunction& DiamondChangeEvent() = 0;
};

}  // namespace game
