/*
 * Keeps one process-wide clock record that Advance moves on and the getters read back, so times
 * and deltas hold still between two Advance calls. unscaledTime and realtimeSinceStartup return
 * the same sum.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine::Time {
namespace {
struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    double scaled = 0;
    double real = 0;
    std::uint64_t frames = 0;
    float scale = 1;
};
Clock clock;
}  // namespace

float deltaTime() {
    return clock.delta;
}
float unscaledDeltaTime() {
    return clock.unscaledDelta;
}
double time() {
    return clock.scaled;
}
double unscaledTime() {
    return clock.real;
}
double realtimeSinceStartup() {
    return clock.real;
}
std::uint64_t frameCount() {
    return clock.frames;
}
float timeScale() {
    return clock.scale;
}
void SetTimeScale(float scale) {
    // Takes effect at the next Advance; the delta already computed for this frame stays as it is.
    clock.scale = std::max(scale, 0.0f);
}

void Advance(float realDelta) {
    realDelta = std::max(realDelta, 0.0f);
    clock.unscaledDelta = realDelta;
    clock.delta = realDelta * clock.scale;
    clock.real += realDelta;
    clock.scaled += clock.delta;
    ++clock.frames;
}

void Reset() {
    clock = Clock{};
}

}  // namespace engine::Time
