#pragma once
// The component that runs a behaviour tree on its object, with the Blackboard of that object.
//
// Running trees tick once per frame, in the frame's behaviour-tree slot, on scaled time: a frame
// whose scaled time is 0 (time scale 0) ticks no tree, so a pause freezes every tree together with
// the running times of its actions. The owner keeps one run (task objects and state) per tree it
// was given, for its whole life: swapping trees and back starts a fresh run from the root, with the
// same task objects, which are not initialised again. The task objects of a run are initialised
// when the owner first starts that tree, before its first tick.
//
// Deactivating the object, disabling the owner or destroying either stops the tree: every running
// action gets its OnStop once. Nothing starts it again but StartTree (or RestartTree). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/ai/BehaviourTree.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace detail {
class TreeRun;
}

class BehaviourTreeOwner final : public Component {
public:
    BehaviourTreeOwner();
    // The copy has the original's tree and settings, not running, with runs of its own.
    BehaviourTreeOwner(const BehaviourTreeOwner& other);
    ~BehaviourTreeOwner() override;

    // When the root ends: true runs the tree again from its root at the next tick; false stops it.
    bool repeat = true;

    const std::shared_ptr<const BehaviourTree>& graph() const { return graph_; }
    // Sets the tree to run. While one runs, it is stopped and the new tree starts. A tree that was
    // refused (nullptr) is not taken: the owner keeps the tree it has and logs a warning.
    void SetGraph(std::shared_ptr<const BehaviourTree> graph);
    // Starts the tree from its root. Nothing when it runs already, or while the owner is not active
    // and enabled; without a tree, a warning.
    void StartTree();
    // Stops the running tree, interrupting its running nodes.
    void StopTree();
    // StopTree, then StartTree.
    void RestartTree();
    bool isRunning() const { return running_; }

    // The Blackboard on the owner's object; nullptr when it has none.
    Blackboard* blackboard() const { return GetComponent<Blackboard>(); }

    // Ticks every running owner once, in creation order (the frame calls this).
    static void TickAll();

protected:
    void OnDisable() override;

private:
    void Tick();
    detail::TreeRun& RunOf(const std::shared_ptr<const BehaviourTree>& graph);
    std::string Describe() const;

    std::shared_ptr<const BehaviourTree> graph_;
    std::vector<std::unique_ptr<detail::TreeRun>> runs_;
    detail::TreeRun* current_ = nullptr;
    bool running_ = false;
};

}  // namespace engine
