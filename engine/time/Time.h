#pragma once
// The two clocks. Scaled time runs at the global time scale; real time does not. The frame function
// (Engine::Step) advances both once per frame with the real frame time it is given. Seconds.

#include <cstdint>

namespace engine {

namespace Time {
// Scaled seconds of the current frame (real delta x time scale).
float deltaTime();
// Real seconds of the current frame.
float unscaledDeltaTime();
// Scaled seconds since the engine started.
double time();
// Real seconds since the engine started.
double unscaledTime();
double realtimeSinceStartup();
// Frames stepped so far; the first frame is frame 1.
std::uint64_t frameCount();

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
