#pragma once
// The one place where every process-wide store (scene, clocks, routines, tweens, asset registry, input
// devices, save store, timer table, language table, random streams, dispatcher, ...) registers how it
// returns to its start state. Test fixtures call ResetAll between tests; a new store registers its
// reset beside its state, so no fixture has to learn about it. Main thread only.
//
//   namespace { const engine::RegisteredReset kReset{[] { table.clear(); }}; }

#include <functional>
#include <utility>

namespace engine {

// World resets run first: tearing the scene down may still reach the other stores (a sound gives
// its source back, a routine is stopped), which are reset after it.
enum class ResetStage { World, Stores };

namespace ResetRegistry {
// Kept for the life of the process; within a stage, resets run in the order added.
void Add(ResetStage stage, std::function<void()> reset);
// Every registered reset, stage by stage.
void ResetAll();
}  // namespace ResetRegistry

// Registers a reset at static initialisation, as a namespace-scope object beside the state it resets.
struct RegisteredReset {
    explicit RegisteredReset(std::function<void()> reset, ResetStage stage = ResetStage::Stores) {
        ResetRegistry::Add(stage, std::move(reset));
    }
};

}  // namespace engine
