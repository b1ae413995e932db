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
//   8. end-of-frame routines; destroyed objects removed; a requested scene load applied.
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

// Resets every process-wide store (ResetRegistry::ResetAll): the scene is unloaded, the clocks,
// routines and non-persistent hooks reset, and every other registered store after them (tests).
void Reset();
}  // namespace Engine

}  // namespace engine
