#pragma once
// Behaviour-tree data: an immutable tree of nodes read from JSON, shared by every owner that runs it
// (each owner keeps its own run of it: task objects and state). A tree that cannot be read is
// refused as a whole: the loaders log one error naming the file and the node's path, such as
// `root/1/0 (Sequence)`, and return nullptr.
//
// The file is an object with one member, "root", the root node. A node is an object:
//   {"task": "Name", "params": {...}}       a leaf: a registered action or condition task.
//   {"type": "Sequence", "children": [...], "dynamic": false}
//   {"type": "Selector", "children": [...], "dynamic": false}
//   {"type": "Parallel", "children": [...], "policy": "firstFailure" | "firstSuccess"}
//   {"type": "Repeat", "child": {...}, "times": N}      (without "times": for ever)
//   {"type": "Invert", "child": {...}}
//   {"type": "ConditionGate", "condition": {"task": ...}, "child": {...}, "dynamic": false}
// A parameter value is a constant of the parameter's type (bool, integer, number, text, [x, y, z];
// null for objects) or a binding {"var": "name"} to a blackboard variable. Unknown members, node
// types, task types and parameters are refused, so a typo cannot pass unseen.
//
// What the nodes do, each tick (a node is ticked at most once per tick):
// - Sequence runs its children in order while they succeed; it fails at the first failure.
//   Selector runs them in order while they fail; it succeeds at the first success. A dynamic one
//   starts again from its first child every tick, and when an earlier child now runs or ends it
//   early, the child that was running is interrupted.
// - Parallel ticks every child that has not ended in this run. "firstFailure" (the default) fails
//   at the first failure and succeeds when all have succeeded; "firstSuccess" the other way round.
//   The children still running are interrupted when it ends early.
// - Repeat runs its child again after each end, whatever the result, one run per tick at most; it
//   succeeds after `times` runs.
// - Invert swaps success and failure.
// - ConditionGate checks its condition when it starts: false fails without running the child, true
//   runs the child and gives its result. A dynamic gate checks again every tick and interrupts the
//   child (and fails) when the condition turns false.
// - A condition leaf succeeds when its check is true and fails otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ai/Task.h"

namespace engine {

class BehaviourTree {
public:
    enum class NodeKind : std::uint8_t { Task, Sequence, Selector, Parallel, Repeat, Invert, ConditionGate };
    enum class ParallelPolicy : std::uint8_t { FirstFailure, FirstSuccess };

    struct ParameterSetting {
        std::string name;
        std::string variable;  // the bound variable; empty for a constant
        VariableValue constant{};
    };

    struct Node {
        NodeKind kind = NodeKind::Task;
        std::string path;  // "root/1/0"
        std::string name;  // the node type or, for a leaf, the task type
        std::vector<std::uint32_t> children{};
        std::uint32_t condition = 0;  // ConditionGate: the index of its condition leaf
        bool dynamic = false;
        ParallelPolicy policy = ParallelPolicy::FirstFailure;
        int times = 0;  // Repeat: the runs after which it succeeds; 0: for ever
        // Leaves:
        TaskRegistry::Factory factory{};
        bool isCondition = false;
        std::vector<ParameterSetting> parameters{};
    };

    // Reads tree data from JSON text; `source` names it in log lines (its file or address).
    static std::shared_ptr<const BehaviourTree> Parse(std::string_view json, std::string source);
    // Reads the file at `path` (UTF-8).
    static std::shared_ptr<const BehaviourTree> LoadFile(const std::string& path);
    // Reads the text asset at `address` (a path under the assets folder, or a registered text). The
    // tree read is kept in the asset registry, so every owner that loads an address shares one tree.
    static std::shared_ptr<const BehaviourTree> Load(const std::string& address);

    const std::string& source() const { return source_; }
    // Depth first: nodes()[0] is the root, and every node comes before its children.
    const std::vector<Node>& nodes() const { return nodes_; }
    // "root/1/0 (Sequence)", for log lines.
    std::string Describe(std::uint32_t node) const;

private:
    friend class TreeReader;
    std::string source_;
    std::vector<Node> nodes_;
};

}  // namespace engine
