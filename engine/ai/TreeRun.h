#pragma once
// One owner's run of one tree: its task objects and the state of every node. Kept by the owner for
// as long as it lives, so swapping trees back and forth reuses the task objects. Internal to
// engine/ai; the node semantics are described in BehaviourTree.h.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ai/BehaviourTree.h"

namespace engine {

class BehaviourTreeOwner;

namespace detail {

class TreeRun {
public:
    TreeRun(std::shared_ptr<const BehaviourTree> tree, BehaviourTreeOwner& owner);
    TreeRun(const TreeRun&) = delete;
    TreeRun& operator=(const TreeRun&) = delete;

    const std::shared_ptr<const BehaviourTree>& tree() const { return tree_; }
    bool initialised() const { return initialised_; }
    // Runs OnInit of every task, in node order. Once per run object.
    void Init();
    // One tick from the root. Running while the tree goes on (or was stopped during the tick).
    TaskStatus Tick();
    // Interrupts every running node; the next tick starts from the root.
    void Stop();

private:
    struct NodeState {
        bool running = false;
        std::uint32_t current = 0;               // Sequence, Selector: the running child's position
        std::uint32_t count = 0;                 // Repeat: the runs done
        TaskStatus ended = TaskStatus::Resting;  // set by a Parallel parent: the result in its run
    };

    TaskStatus TickNode(std::uint32_t index);
    TaskStatus TickTask(std::uint32_t index);
    TaskStatus TickOrdered(std::uint32_t index, TaskStatus endsEarly);
    TaskStatus TickParallel(std::uint32_t index);
    TaskStatus TickGate(std::uint32_t index);
    TaskStatus Finish(std::uint32_t index, TaskStatus result);
    void Interrupt(std::uint32_t index);
    // A step of a task stopped or restarted the tree: the tick unwinds without touching any state.
    bool Aborted() const { return epoch_ != tickEpoch_; }

    std::shared_ptr<const BehaviourTree> tree_;
    const std::vector<BehaviourTree::Node>& nodes_;
    BehaviourTreeOwner& owner_;
    std::vector<NodeState> states_;
    std::vector<std::unique_ptr<Task>> tasks_;  // by node; empty for inner nodes
    std::vector<ActionTask*> actions_;
    std::vector<ConditionTask*> conditions_;
    std::uint64_t epoch_ = 0;
    std::uint64_t tickEpoch_ = 0;
    bool initialised_ = false;
    bool ticking_ = false;
};

}  // namespace detail
}  // namespace engine
