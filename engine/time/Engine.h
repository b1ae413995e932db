#pragma once
// The frame function. One call of Engine::Step samples the clocks (real delta as given, scaled delta =
// real x time scale) and then runs the slots below, always in this order. Nothing reads a wall clock:
// the caller passes the real frame time (tests pass exact deltas).
//
// Slots marked (engine) run the engine's own steps. A facility fills one of the other slots with
// Engine::Register, on its first use or earlier; the order never depends on which facility was used
// first. Slots that no facility fills yet are skipped.

#include <cstdint>
#include <functional>

namespace engine {

enum class FrameSlot : std::uint8_t {
    InputLatch,        // input devices latch this frame's state
    InputActions,      // player inputs, then the enabled action maps raise their callbacks
    UiNavigation,      // the UI event system moves the selection and clicks on this frame's input
    PhysicsStep,       // once per fixed step of Time::fixedDeltaTime on scaled time (at most 1/3 s a frame)
    TriggerDelivery,   // after each fixed step: the trigger enters, stays and exits gathered in it
    Starts,            // (engine) Start of components that have not started
    Update,            // (engine) Update in creation order: GM's OnUpdate, and the game's timers with it
    BehaviourTrees,    // behaviour-tree ticks
    Routines,          // (engine) routines resumed
    Tweens,            // tweens and delayed calls, each on its own clock
    Animators,         // animators advance their states on scaled time and raise clip events
    AssetCompletions,  // asynchronous loads that are due deliver their results
    Audio,             // audio sources advance on real time
    LateUpdate,        // (engine) LateUpdate in creation order
    EndOfFrame,        // (engine) routines waiting for the end of the frame
    Destruction,       // (engine) delayed destroys that are due; ended routines' frames destroyed
                       // (also before a scene frees its dead between frames); destroyed objects
                       // freed; a requested scene load applied, then the asynchronous scene loads
                       // and unloads advanced
};

namespace Engine {
// Fills `slot` with the facility that runs there, for the life of the process. A slot holds one
// facility: registering the same function again does nothing, another one asserts. nullptr empties
// the slot (tests). The (engine) slots cannot be filled.
void Register(FrameSlot slot, void (*run)());

void Step(float realDeltaSeconds);
// Steps `frames` frames of `deltaSeconds` each.
void StepFrames(int frames, float deltaSeconds);

// Resets every process-wide store (ResetRegistry::ResetAll): the routines end first, so their frames go
// before the objects that host them, then the scene is unloaded, the clocks reset, and every other
// registered store after them (tests).
void Reset();
}  // namespace Engine

}  // namespace engine
