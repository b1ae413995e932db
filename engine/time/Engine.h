#pragma once
// The frame function. One call of Engine::Step runs one frame in this order:
//   1. sample the clocks: real delta as given, scaled delta = real x time scale;
//   2. latch the input devices (FramePhase::LatchInput hooks);
//   3. fixed physics steps of Time::fixedDeltaTime on scaled time (FramePhase::FixedStep hooks, once
//      per step; trigger events are gathered during a step and delivered after it by the physics);
//   4. Start of components that have not started;
//   5. Update of components, in creation order;
//   6. routines resumed, then FramePhase::Animate hooks (tweens, timers), each on its own clock;
//   7. LateUpdate of components;
//   8. end-of-frame routines; ended routines' frames destroyed, then destroyed objects freed; a requested
//      scene load applied.
// Nothing reads a wall clock: the caller passes the real frame time (tests pass exact deltas).

#include <cstdint>
#include <functional>

namespace engine {

enum class FramePhase { LatchInput, FixedStep, Animate };

using HookId = std::uint64_t;

namespace Engine {
// Hooks run in the order they were added within their phase. Engine facilities add theirs once,
// as `persistent`; Reset keeps those and drops the rest.
HookId AddHook(FramePhase phase, std::function<void()> hook, bool persistent = false);
void RemoveHook(HookId id);

void Step(float realDeltaSeconds);
// Steps `frames` frames of `deltaSeconds` each.
void StepFrames(int frames, float deltaSeconds);

// Unloads the scene and resets the clocks, the screen, routines and non-persistent hooks (tests).
void Reset();
// Adds a step to Reset, for process-wide engine state above this layer (input devices). Kept for the
// life of the process.
void AddResetHook(std::function<void()> hook);
}  // namespace Engine

}  // namespace engine
