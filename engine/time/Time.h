#pragma once
// The two clocks. Scaled time runs at the global time scale; real time does not. The frame function
// (Engine::Step) advances both once per frame with the real frame time it is given. Seconds.
//
// The clocks count whole ticks of 1/705,600,000 s, a length that every usual frame rate (24, 25, 30,
// 48, 50, 60, 72, 90, 100, 120, 144, 240 fps ...) divides, so whole frames add up exactly: 30 frames of
// 1/60 s are 0.5 s, not the 0.500000026 s that float frame times sum to. A frame time given as a float
// stands for the roundest tick count (the one with the largest common divisor with a second) among
// those that the float is nearest to: 1.0f / 60 is 1/60 s, 0.1f is 0.1 s.
//
// A window "within D s of T" compares Since(T) with Seconds(D): both are exact tick counts turned into
// seconds once, so the window ends on the frame its comparison says. (The difference of two time()
// values is rounded twice and may miss by a hair.)

#include <cstdint>

namespace engine {

namespace Time {
using Ticks = std::int64_t;
constexpr Ticks kTicksPerSecond = 705'600'000;

// Scaled seconds of the current frame (real delta x time scale).
float deltaTime();
// Real seconds of the current frame.
float unscaledDeltaTime();
// Scaled seconds since the engine started.
double time();
// Real seconds since the engine started.
double unscaledTime();
double realtimeSinceStartup();
// The two clocks in ticks, and the current frame's ticks of each.
Ticks ticks();
Ticks unscaledTicks();
Ticks deltaTicks();
Ticks unscaledDeltaTicks();
// Frames stepped so far; the first frame is frame 1.
std::uint64_t frameCount();

// The ticks a duration given in seconds stands for (see above); 0 for none or less.
Ticks DurationTicks(float seconds);
// The tick of a time point that time() or unscaledTime() gave (or one computed from it).
Ticks PointTicks(double seconds);
// A duration as the clocks count it, in seconds: Seconds(0.1f) is the double nearest 0.1.
double Seconds(float duration);
// Exact scaled (real) seconds from the time point `then`, a value of time() (unscaledTime()), to now.
double Since(double then);
double UnscaledSince(double then);

float timeScale();
// Negative scales read as 0.
void SetTimeScale(float scale);

// Length of one physics step in scaled seconds.
constexpr float fixedDeltaTime = 0.02f;

// Called by the frame function only.
void Advance(float realDelta);
void Reset();
}  // namespace Time

}  // namespace engine
