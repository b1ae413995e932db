#pragma once
// The seedable random generator of the platform: one process-wide xorshift128 stream whose whole
// state can be read and restored. Main thread only.

#include <cstdint>

namespace engine {

struct RandomState {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    constexpr bool operator==(const RandomState&) const = default;
};

namespace Random {
void InitState(int seed);
RandomState state();
void SetState(RandomState state);
// Integer in [min, max); min when min == max; (max, min] when max < min.
int Range(int min, int max);
// Float in [min, max], both ends included.
float Range(float min, float max);
// Float in [0, 1], both ends included.
float value();
}  // namespace Random

}  // namespace engine
