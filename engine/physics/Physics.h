#pragma once
// Overlap queries and the fixed physics step.
//
// The queries test exact shapes against every collider that takes part in the physics (triggers and
// character movers included) whose object's layer is in the mask, and return them in creation order.
// The pointers are valid for the calling frame only; keep a Handle across frames.
//
// Each fixed step (Time::fixedDeltaTime of scaled time) finds the pairs of colliders that overlap where
// at least one is a trigger and the two are on different objects, compares them with the last step,
// and then, after the step, delivers to the TriggerListener components of both objects:
//   OnTriggerEnter in the step a pair starts to overlap, OnTriggerStay in every later step while it
//   does, OnTriggerExit in the first step it does not (or one of the two stops being a trigger pair).
// Events go out pair by pair in creation order (of the first collider, then of the second), each to the
// first collider's object, then to the second's. An enter or stay whose pair ended while earlier
// events were delivered is dropped.
// A collider that leaves the physics (disabled, its object deactivated or destroyed) ends its pairs at
// once: each side that heard the enter hears the exit there and then, except while its scene unloads.
// Changing the physics world (colliders joining or leaving, movers moving) during a step asserts.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine::Physics {

constexpr int AllLayers = -1;

// A layer in 0..31 is in `layerMask` when its bit is set (layer 31 is the sign bit); other layers are
// in no mask.
bool InLayerMask(int layer, int layerMask);

// Colliders overlapping the box of `halfExtents` (world units) centred at `center` and turned by
// `orientation`.
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = {},
                                  int layerMask = AllLayers);
// Colliders overlapping the sphere; a negative radius finds nothing.
std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers);

// One fixed step: gathers the trigger pairs. Then DeliverTriggers hands out the events it found.
void Step();
void DeliverTriggers();
// Puts Step and DeliverTriggers into the frame, once per process; colliders call it when made.
void RegisterFrameHooks();

}  // namespace engine::Physics
