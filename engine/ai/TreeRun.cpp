/*
 * Runs one behaviour tree for one owner by recursion from node 0, each node reporting Running,
 * Success or Failure to its parent. Node states, tasks and the typed action and condition pointers
 * sit in parallel arrays under the node's index, while the tree itself is only read. A node that
 * is still running keeps its place in its state, so the next tick resumes there. Task code may
 * stop the tree in the middle of a tick; the epoch counter reveals this, and the ticking code
 * checks it after a child or task step before it writes node state again.
 */
#include "engine/ai/TreeRun.h"

#include "engine/ai/BehaviourTreeOwner.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine::detail {

using Kind = BehaviourTree::NodeKind;
using Status = TaskStatus;

// Makes and configures one task for each Task node. A node whose factory gives nothing usable
// keeps null entries in the task arrays, which TickTask answers with Failure.
TreeRun::TreeRun(std::shared_ptr<const BehaviourTree> tree, BehaviourTreeOwner& owner)
    : tree_(std::move(tree)),
      nodes_(tree_->nodes()),
      owner_(owner),
      states_(nodes_.size()),
      tasks_(nodes_.size()),
      actions_(nodes_.size(), nullptr),
      conditions_(nodes_.size(), nullptr) {
    Blackboard* blackboard = owner.blackboard();
    bool reported = false;
    for (std::uint32_t i = 0; i < nodes_.size(); ++i) {
        const BehaviourTree::Node& node = nodes_[i];
        if (node.kind != Kind::Task) continue;
        std::unique_ptr<Task> task = node.factory ? node.factory() : nullptr;
        actions_[i] = dynamic_cast<ActionTask*>(task.get());
        conditions_[i] = dynamic_cast<ConditionTask*>(task.get());
        if (!actions_[i] && !conditions_[i]) {
            // The load checked a sample of the factory; a factory that changes its mind fails here.
            Log::Error("Behaviour tree \"" + tree_->source() + "\" at " + tree_->Describe(i) +
                       ": the factory made no action or condition; the node fails");
            continue;
        }
        task->owner_ = &owner;
        task->typeName_ = node.name;
        TaskParameters declared;
        task->DeclareParameters(declared);
        for (const BehaviourTree::ParameterSetting& setting : node.parameters) {
            const TaskParameters::Entry* entry = declared.Find(setting.name);
            // A setting whose name the task does not declare is skipped without a message.
            if (!entry) continue;
            // One message per run object is enough, however many settings bind variables; the
            // settings are still applied, with a null blackboard.
            if (!setting.variable.empty() && !blackboard && !reported) {
                reported = true;
                Log::Error("Behaviour tree \"" + tree_->source() + "\" on \"" + owner.gameObject().name() +
                           "\" binds blackboard variables, but the object has no blackboard");
            }
            entry->apply(setting.constant, setting.variable, blackboard);
        }
        // Moving the pointer leaves the task object where it is, so the raw pointers taken above
        // stay valid as long as this entry.
        tasks_[i] = std::move(task);
    }
}

void TreeRun::Init() {
    if (initialised_) return;
    // Set before the tasks run, so an OnInit that leads back here does not initialise them twice.
    initialised_ = true;
    for (std::uint32_t i = 0; i < tasks_.size(); ++i) {
        Task* task = tasks_[i].get();
        if (!task) continue;
        const std::string error = task->OnInit();
        if (error.empty()) continue;
        task->initFailed_ = true;
        Log::Error("Behaviour tree \"" + tree_->source() + "\" at " + tree_->Describe(i) + " on \"" +
                   owner_.gameObject().name() + "\": " + error + "; the task fails");
    }
}

Status TreeRun::Tick() {
    // A task step that ticks its own tree gets Running at once instead of recursing into nodes
    // that are half way through a tick.
    if (ticking_) return Status::Running;
    ticking_ = true;
    tickEpoch_ = epoch_;
    const Status result = TickNode(0);
    ticking_ = false;
    return Aborted() ? Status::Running : result;
}

void TreeRun::Stop() {
    // Raised before the interrupts, so a tick in progress counts as aborted even if no node was
    // marked running.
    ++epoch_;
    Interrupt(0);
}

Status TreeRun::TickNode(std::uint32_t index) {
    switch (nodes_[index].kind) {
        case Kind::Task:
            return TickTask(index);
        case Kind::Sequence:
            return TickOrdered(index, Status::Failure);
        case Kind::Selector:
            return TickOrdered(index, Status::Success);
        case Kind::Parallel:
            return TickParallel(index);
        case Kind::ConditionGate:
            return TickGate(index);
        case Kind::Repeat: {
            NodeState& st = states_[index];
            // The child's result is not looked at: a failed run counts like a successful one. With
            // times 3, the third finished run returns Success; with 0 or below, the node repeats
            // until it is interrupted.
            st.running = true;
            const Status s = TickNode(nodes_[index].children[0]);
            if (Aborted() || s == Status::Running) return Status::Running;
            // The next run starts at the next tick: a child that ends at once cannot loop a tick forever.
            ++st.count;
            const int times = nodes_[index].times;
            if (times > 0 && st.count >= static_cast<std::uint32_t>(times))
                return Finish(index, Status::Success);
            return Status::Running;
        }
        case Kind::Invert: {
            states_[index].running = true;
            const Status s = TickNode(nodes_[index].children[0]);
            if (Aborted() || s == Status::Running) return Status::Running;
            return Finish(index, s == Status::Success ? Status::Failure : Status::Success);
        }
    }
    return Status::Failure;
}

Status TreeRun::TickTask(std::uint32_t index) {
    Task* task = tasks_[index].get();
    if (!task || task->initFailed_) return Status::Failure;
    // Conditions are checked afresh at each visit and never marked running, so Interrupt has
    // nothing to stop in them.
    if (ConditionTask* condition = conditions_[index]) {
        const bool yes = condition->OnCheck();
        if (Aborted()) return Status::Running;
        return yes ? Status::Success : Status::Failure;
    }
    ActionTask& action = *actions_[index];
    NodeState& st = states_[index];
    // The first visit starts the action and updates it in the same tick. If OnStart already moves
    // the status off Running, OnUpdate is skipped and the result goes out at once.
    if (!st.running) {
        st.running = true;
        action.status_ = Status::Running;
        action.started_ = true;
        action.startTime_ = Time::time();
        action.OnStart();
        if (Aborted()) return Status::Running;
    }
    if (action.status_ == Status::Running) {
        action.OnUpdate();
        if (Aborted()) return Status::Running;
    }
    const Status s = action.status_;
    if (s == Status::Running) return s;
    // The action ended by itself: clearing the mark keeps a later Interrupt from calling OnStop,
    // and makes the next visit start it again.
    st.running = false;
    action.status_ = Status::Resting;
    return s;
}

// Shared by Sequence, which ends early on Failure, and Selector, which ends early on Success. The
// opposite result moves on to the next child; when the children run out, that opposite result is
// the node's own, also for a node without children.
Status TreeRun::TickOrdered(std::uint32_t index, Status endsEarly) {
    const BehaviourTree::Node& node = nodes_[index];
    NodeState& st = states_[index];
    const bool wasRunning = st.running;
    st.running = true;
    const auto count = static_cast<std::uint32_t>(node.children.size());
    for (std::uint32_t k = node.dynamic ? 0 : st.current; k < count; ++k) {
        const Status s = TickNode(node.children[k]);
        if (Aborted()) return Status::Running;
        if (s != Status::Running && s != endsEarly) continue;
        // A dynamic node re-ran an earlier child, which now holds the node: the later one is cut off.
        if (wasRunning && k < st.current) {
            Interrupt(node.children[st.current]);
            if (Aborted()) return Status::Running;
        }
        if (s == Status::Running) {
            st.current = k;
            return Status::Running;
        }
        return Finish(index, s);
    }
    return Finish(index, endsEarly == Status::Failure ? Status::Success : Status::Failure);
}

// Ticks the children that have not ended in this run. Under FirstFailure, results of Success,
// Running, Success give Running; the next tick visits only the second child, and its Success
// completes the node with Success.
Status TreeRun::TickParallel(std::uint32_t index) {
    const BehaviourTree::Node& node = nodes_[index];
    NodeState& st = states_[index];
    if (!st.running) {
        st.running = true;
        // Resting marks a child as not yet ended. Finish leaves these marks alone, so they are
        // cleared here when a new run begins.
        for (std::uint32_t child : node.children) states_[child].ended = Status::Resting;
    }
    const Status endsEarly =
        node.policy == BehaviourTree::ParallelPolicy::FirstFailure ? Status::Failure : Status::Success;
    bool allEnded = true;
    for (std::uint32_t child : node.children) {
        if (states_[child].ended != Status::Resting) continue;
        const Status s = TickNode(child);
        if (Aborted()) return Status::Running;
        if (s == Status::Running) {
            allEnded = false;
            continue;
        }
        states_[child].ended = s;
        if (s != endsEarly) continue;
        // The early result cuts off the unfinished siblings; Interrupt returns at once for those
        // that were not running.
        for (std::uint32_t other : node.children) {
            if (states_[other].ended != Status::Resting) continue;
            Interrupt(other);
            if (Aborted()) return Status::Running;
        }
        return Finish(index, s);
    }
    if (!allEnded) return Status::Running;
    return Finish(index, endsEarly == Status::Failure ? Status::Success : Status::Failure);
}

Status TreeRun::TickGate(std::uint32_t index) {
    const BehaviourTree::Node& node = nodes_[index];
    NodeState& st = states_[index];
    const bool wasRunning = st.running;
    // A plain gate checks its condition only on entry; a dynamic one checks it again at each tick
    // and cuts off its child when the check no longer succeeds.
    if (!wasRunning || node.dynamic) {
        const Status check = TickTask(node.condition);
        if (Aborted()) return Status::Running;
        if (check != Status::Success) {
            if (wasRunning) {
                Interrupt(node.children[0]);
                if (Aborted()) return Status::Running;
            }
            return Finish(index, Status::Failure);
        }
    }
    st.running = true;
    const Status s = TickNode(node.children[0]);
    if (Aborted() || s == Status::Running) return Status::Running;
    return Finish(index, s);
}

Status TreeRun::Finish(std::uint32_t index, Status result) {
    NodeState& st = states_[index];
    st.running = false;
    st.current = 0;
    st.count = 0;
    return result;
}

// Resets a running branch from the top down. Children that are not running return at once, so only
// the active paths are followed.
void TreeRun::Interrupt(std::uint32_t index) {
    NodeState& st = states_[index];
    if (!st.running) return;
    // Cleared first: a stop step that stops the tree again finds nothing left to stop here.
    st.running = false;
    st.current = 0;
    st.count = 0;
    if (nodes_[index].kind != Kind::Task) {
        for (std::uint32_t child : nodes_[index].children) Interrupt(child);
        return;
    }
    ActionTask* action = actions_[index];
    if (!action) return;
    // OnStop is kept for an action cut off while its status is Running; one whose status has
    // already moved on is only reset.
    const bool wasRunning = action->status_ == Status::Running;
    action->status_ = Status::Resting;
    if (wasRunning) action->OnStop();
}

}  // namespace engine::detail
