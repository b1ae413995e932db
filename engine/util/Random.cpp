/*
 * Every draw advances one shared state by a single xorshift step, so the order of calls across the
 * program decides what each caller gets. Seeding expands one number into four words, and copying
 * the state out and back in replays the stream from that point.
 */
#include "engine/util/Random.h"

#include "engine/platform/ResetRegistry.h"

namespace engine::Random {
namespace {

RandomState& G() {
    static RandomState s = [] {
        RandomState r;
        r.s0 = 1;
        r.s1 = 1u * 1812433253u + 1u;
        r.s2 = r.s1 * 1812433253u + 1u;
        r.s3 = r.s2 * 1812433253u + 1u;
        return r;
    }();
    return s;
}

// Back to the stream of a fresh process.
const RegisteredReset kReset{[] { InitState(1); }};

std::uint32_t Next() {
    RandomState& s = G();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

}  // namespace

void InitState(int seed) {
    RandomState& s = G();
    // Seed 0 still gives s1 = 1, so the state is not all zero, which xorshift could never leave.
    s.s0 = static_cast<std::uint32_t>(seed);
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
}

RandomState state() {
    return G();
}
void SetState(RandomState state) {
    G() = state;
}

int Range(int min, int max) {
    // Equal bounds return without drawing, so the stream does not move.
    if (min == max) return min;
    if (max > min) {
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
    }
    // Range(5, 2) has span 3 and gives 5, 4 or 3.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(min - static_cast<std::int64_t>(Next() % span));
}

float value() {
    return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Range(float min, float max) {
    const float t = value();
    if (t >= 1.0f) return max;
    return min + (max - min) * t;
}

}  // namespace engine::Random
