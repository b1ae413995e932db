/*
 * Keeps one process-wide record of scaled and real time as integer ticks, and turns float seconds
 * into tick counts. Advance() moves both clocks once a frame, and the time and delta getters
 * return what it left until the next call. Durations go through DurationTicks(), which caches what
 * SearchDurationTicks() finds. The float deltas sit beside the tick deltas for callers that want
 * plain seconds; the clocks add up ticks only.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace engine::Time {
namespace {
struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    Ticks scaled = 0;
    Ticks real = 0;
    Ticks scaledDelta = 0;
    Ticks realDelta = 0;
    std::uint64_t frames = 0;
    float scale = 1;
};
Clock clock;

constexpr double kPerSecond = static_cast<double>(kTicksPerSecond);

double ToSeconds(Ticks t) {
    return static_cast<double>(t) / kPerSecond;
}

// Tick counts farther apart than this are not searched for a rounder one (a float of more than about
// a minute); those read as the nearest tick.
constexpr Ticks kMaxSearch = 8192;

}  // namespace

float deltaTime() {
    return clock.delta;
}
float unscaledDeltaTime() {
    return clock.unscaledDelta;
}
double time() {
    return ToSeconds(clock.scaled);
}
double unscaledTime() {
    return ToSeconds(clock.real);
}
double realtimeSinceStartup() {
    return unscaledTime();
}
Ticks ticks() {
    return clock.scaled;
}
Ticks unscaledTicks() {
    return clock.real;
}
Ticks deltaTicks() {
    return clock.scaledDelta;
}
Ticks unscaledDeltaTicks() {
    return clock.realDelta;
}
std::uint64_t frameCount() {
    return clock.frames;
}
float timeScale() {
    return clock.scale;
}
// Takes effect at the next Advance(); the deltas of the current frame stay as they are.
void SetTimeScale(float scale) {
    clock.scale = std::max(scale, 0.0f);
}

namespace {

Ticks SearchDurationTicks(float seconds) {
    // Half the maximum leaves room to add a clock's ticks to it, as a timed wait does. NaN has
    // already been turned into 0 by DurationTicks().
    if (!std::isfinite(seconds)) return std::numeric_limits<Ticks>::max() / 2;
    const double exact = static_cast<double>(seconds) * kPerSecond;
    if (exact >= 1e15) return static_cast<Ticks>(exact);
    const Ticks nearest = std::llround(exact);
    // The ticks whose seconds round to this float lie between the midpoints to its neighbours.
    const double below = static_cast<double>(std::nextafter(seconds, 0.0f));
    const double above = static_cast<double>(std::nextafter(seconds, std::numeric_limits<float>::infinity()));
    const auto lo = static_cast<Ticks>(std::ceil((below + static_cast<double>(seconds)) / 2 * kPerSecond));
    const auto hi = static_cast<Ticks>(std::floor((above + static_cast<double>(seconds)) / 2 * kPerSecond));
    if (hi - lo > kMaxSearch) return nearest;
    // 0.1f lies slightly above 0.1, so its nearest tick is 70,560,001, whose only common divisor
    // with a second is 1. The range is 70,559,999 to 70,560,003, and 70,560,000 wins because it
    // divides a second.
    Ticks best = nearest;
    Ticks bestDivisor = std::gcd(nearest, kTicksPerSecond);
    for (Ticks t = std::max<Ticks>(lo, 1); t <= hi; ++t) {
        // A count at a midpoint may round to the neighbouring float, so each one is converted
        // back.
        if (static_cast<float>(ToSeconds(t)) != seconds) continue;
        const Ticks d = std::gcd(t, kTicksPerSecond);
        if (d > bestDivisor || (d == bestDivisor && std::llabs(t - nearest) < std::llabs(best - nearest))) {
            best = t;
            bestDivisor = d;
        }
    }
    return best;
}

}  // namespace

Ticks DurationTicks(float seconds) {
    // Negated so that NaN gives 0 as well.
    if (!(seconds > 0)) return 0;
    // The same few lengths come back every frame (frame times, windows, tween lengths): a small cache
    // keeps the search off the frame.
    struct Entry {
        // 0 marks an unused entry: it is the bit pattern of 0.0f, which never gets this far.
        std::uint32_t bits = 0;
        Ticks ticks = 0;
    };
    thread_local Entry cache[64];
    std::uint32_t bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    // Lengths such as 0.5f and 2.0f have only zeros in their low bits, so higher bits are folded
    // into the index. Lengths that share an entry replace each other.
    Entry& e = cache[(bits ^ (bits >> 13)) & 63];
    if (e.bits != bits) e = {bits, SearchDurationTicks(seconds)};
    return e.ticks;
}

// Rounding undoes the division in ToSeconds(), so a value of time() gives back its own tick.
Ticks PointTicks(double seconds) {
    return std::llround(seconds * kPerSecond);
}

double Seconds(float duration) {
    return ToSeconds(DurationTicks(duration));
}

double Since(double then) {
    return ToSeconds(clock.scaled - PointTicks(then));
}

double UnscaledSince(double then) {
    return ToSeconds(clock.real - PointTicks(then));
}

void Advance(float realDelta) {
    realDelta = std::max(realDelta, 0.0f);
    clock.unscaledDelta = realDelta;
    clock.delta = realDelta * clock.scale;
    clock.realDelta = DurationTicks(realDelta);
    // Scales the whole ticks, not the float delta: at scale 0.5 a frame of 11,760,000 ticks adds
    // 5,880,000.
    clock.scaledDelta =
        clock.scale == 1
            ? clock.realDelta
            : std::llround(static_cast<double>(clock.realDelta) * static_cast<double>(clock.scale));
    clock.real += clock.realDelta;
    clock.scaled += clock.scaledDelta;
    ++clock.frames;
}

void Reset() {
    clock = Clock{};
}

}  // namespace engine::Time
