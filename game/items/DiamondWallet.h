#pragma once
// DiamondWallet: what the item counts ask of the diamond wallet, which lives with the platform services
// above them. The wallet (PayManager) implements it.

#include <cstdint>

namespace game {

class DiamondWallet {
public:
    virtual ~DiamondWallet() = default;
    // Adds an income of `count` diamonds given as a gift (no money paid).
    virtual void ChargeGift(std::int64_t count) = 0;
};

}  // namespace game
