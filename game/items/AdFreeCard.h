#pragma once
// AdFreeCard: what the item counts ask of the ad manager, which lives with the platform services above
// them: gaining the item "免广告日卡" extends the ad-free card. The ad manager (ADManagerBase) implements it.

#include <cstdint>

namespace game {

class AdFreeCard {
public:
    virtual ~AdFreeCard() = default;
    // Extends the ad-free card by `day` whole days, counted from now or from its end if that is later.
    virtual void AddFreeCard(std::int32_t day) = 0;
};

}  // namespace game
