/*
 * Turns the JSON text of a behaviour tree into a BehaviourTree, or refuses the whole text at its
 * first fault. The three ways in, from text, a file path or an asset address, share
 * TreeReader::Parse, which parses the JSON and then walks it depth first from "root". Nodes go
 * into one flat list in the tree and refer to each other by index, with the root at 0. A fault is
 * written to the reader's error text, false or an empty optional unwinds the recursion, and Parse
 * logs the text and returns nullptr. Task names are looked up in TaskRegistry while reading, so
 * task types must be registered before a tree that uses them is read.
 */
#include "engine/ai/BehaviourTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/ai/TreeFile.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

using json = nlohmann::ordered_json;
using Kind = BehaviourTree::NodeKind;

// Deeper trees are refused, so a damaged file cannot exhaust the stack of the tick.
constexpr int kMaxDepth = 64;

// One row per node type that a file can name under "type". A member that is not listed for its
// type is refused, so a misspelt name is reported instead of ignored.
struct NodeType {
    std::string_view name;
    Kind kind;
    std::vector<std::string_view> members;  // besides "type"
};

// Built on first use and then shared, so iterators into it stay valid between calls. A new type
// needs a row here, and ReadComposite reads it as a single-child node unless its kind is added to
// the branch for "children".
const std::vector<NodeType>& NodeTypes() {
    static const std::vector<NodeType> types = {
        {"Sequence", Kind::Sequence, {"children", "dynamic"}},
        {"Selector", Kind::Selector, {"children", "dynamic"}},
        {"Parallel", Kind::Parallel, {"children", "policy"}},
        {"Repeat", Kind::Repeat, {"child", "times"}},
        {"Invert", Kind::Invert, {"child"}},
        {"ConditionGate", Kind::ConditionGate, {"condition", "child", "dynamic"}},
    };
    return types;
}

using treefile::Quoted;

// Goes through double so that the range can be checked before narrowing: 1e39 is a fine double but
// beyond the largest float, about 3.4e38, and is refused. Whole numbers are accepted too.
std::optional<float> FiniteFloat(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

// A constant of `type` from JSON, or none when the value has another type.
std::optional<VariableValue> Constant(const json& v, VariableType type) {
    switch (type) {
        case VariableType::Object:
            // An object reference cannot be written in JSON, so null is the only constant;
            // anything else needs a blackboard binding.
            if (v.is_null()) return VariableValue(ObjectRef{});
            break;
        case VariableType::Vector3:
            if (v.is_array() && v.size() == 3) {
                const auto x = FiniteFloat(v[0]), y = FiniteFloat(v[1]), z = FiniteFloat(v[2]);
                if (x && y && z) return VariableValue(Vector3{*x, *y, *z});
            }
            break;
        case VariableType::Float:
            if (const auto f = FiniteFloat(v)) return VariableValue(*f);
            break;
        case VariableType::Int:
            // A number written with a fraction, even 2.0, is not an integer to the parser and is
            // refused.
            if (v.is_number_integer()) {
                // The parser stores non-negative integers as unsigned and negative ones as signed,
                // so each form has its own range check: 3000000000 fails the first, and -5 passes
                // the second.
                if (v.is_number_unsigned()) {
                    const auto u = v.get<std::uint64_t>();
                    if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                        return VariableValue(static_cast<int>(u));
                } else {
                    const auto i = v.get<std::int64_t>();
                    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                        return VariableValue(static_cast<int>(i));
                }
            }
            break;
        case VariableType::Bool:
            if (v.is_boolean()) return VariableValue(v.get<bool>());
            break;
        case VariableType::Text:
            if (v.is_string()) return VariableValue(v.get<std::string>());
            break;
    }
    return std::nullopt;
}

// Completes the message "parameter ... takes ..." and must be kept in step with what Constant
// accepts.
const char* Expected(VariableType type) {
    switch (type) {
        case VariableType::Object:
            return "a blackboard binding or null";
        case VariableType::Vector3:
            return "a vector [x, y, z]";
        case VariableType::Float:
            return "a number";
        case VariableType::Int:
            return "a whole number that fits an int";
        case VariableType::Bool:
            return "true or false";
        case VariableType::Text:
            return "a text";
    }
    return "?";
}

}  // namespace

// Reads one file's nodes into a tree, stopping at the first fault.
class TreeReader {
public:
    explicit TreeReader(BehaviourTree& tree) : tree_(tree) {}

    // The tree, or nullptr after logging why it is refused.
    static std::shared_ptr<BehaviourTree> Parse(std::string_view text, std::string source);

    // Unknown members are looked for before "root", so a misspelt "rot" is reported by its name
    // and not as a missing root.
    bool Read(const json& doc) {
        if (!doc.is_object()) return Fail({}, {}, "the file must hold a JSON object");
        for (const auto& [key, value] : doc.items())
            if (key != "root") return Fail({}, {}, "unknown member " + Quoted(key));
        if (!doc.contains("root")) return Fail({}, {}, "there is no \"root\" node");
        // The index is not needed: the root is the first node added, so it is 0.
        return ReadNode(doc["root"], "root", 1).has_value();
    }

    const std::string& error() const { return error_; }

private:
    // Stores the message and returns false, so that callers can fail and return in one statement.
    // The place is left out for faults of the whole file; otherwise it reads like "at root/1
    // (Sequence)".
    bool Fail(const std::string& path, std::string_view name, const std::string& problem) {
        error_ = "Refused behaviour tree " + Quoted(tree_.source_);
        if (!path.empty()) error_ += " at " + path + (name.empty() ? "" : " (" + std::string(name) + ")");
        error_ += ": " + problem;
        return false;
    }

    // Reads one node with everything below it and returns its index, or nothing once a fault has
    // been stored.
    std::optional<std::uint32_t> ReadNode(const json& j, const std::string& path, int depth) {
        // The root counts as level 1, so 64 levels pass and a node on level 65 is refused.
        // Checking before anything else also bounds this function's own recursion.
        if (depth > kMaxDepth) {
            Fail(path, {}, "the tree is nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return std::nullopt;
        }
        if (!j.is_object()) {
            Fail(path, {}, "a node must be a JSON object");
            return std::nullopt;
        }
        const bool isTask = j.contains("task"), isType = j.contains("type");
        // Equal flags cover both faults at once: both members present, or neither.
        if (isTask == isType) {
            Fail(path, {},
                 isTask ? "a node has \"task\" or \"type\", not both"
                        : "the node has no \"task\" or \"type\"");
            return std::nullopt;
        }
        const json& nameValue = j[isTask ? "task" : "type"];
        if (!nameValue.is_string()) {
            Fail(path, {}, std::string(isTask ? "\"task\"" : "\"type\"") + " must be a text");
            return std::nullopt;
        }
        const std::string name = nameValue.get<std::string>();
        // The slot is taken before the children are read, so a parent's index is lower than those
        // of its descendants. A node that fails stays half filled, which does no harm because
        // Parse then drops the whole tree.
        const auto index = static_cast<std::uint32_t>(tree_.nodes_.size());
        tree_.nodes_.push_back({});
        tree_.nodes_[index].path = path;
        tree_.nodes_[index].name = name;
        const bool ok = isTask ? ReadTask(j, index) : ReadComposite(j, index, depth);
        if (!ok) return std::nullopt;
        return index;
    }

    // Looks the node up anew on each use. A reference must not be held across ReadNode, which can
    // grow the list and move its elements.
    BehaviourTree::Node& At(std::uint32_t index) { return tree_.nodes_[index]; }
    bool FailAt(std::uint32_t index, const std::string& problem) {
        return Fail(At(index).path, At(index).name, problem);
    }

    // `own` is the member that names the node, "task" or "type", and is allowed in addition to the
    // list.
    bool CheckMembers(const json& j, std::uint32_t index, std::string_view own,
                      const std::vector<std::string_view>& members) {
        for (const auto& [key, value] : j.items()) {
            if (key == own) continue;
            if (std::find(members.begin(), members.end(), key) == members.end())
                return FailAt(index, "unknown member " + Quoted(key));
        }
        return true;
    }

    bool ReadTask(const json& j, std::uint32_t index) {
        if (!CheckMembers(j, index, "task", {"params"})) return false;
        const std::string name = At(index).name;
        const TaskRegistry::Factory* factory = TaskRegistry::Find(name);
        if (!factory) return FailAt(index, "unknown task type " + Quoted(name));
        // A sample object tells the task's kind and its parameters; it is never initialised.
        const std::unique_ptr<Task> sample = (*factory)();
        if (!sample) return FailAt(index, "the factory of " + Quoted(name) + " made no task");
        // The kind comes from the C++ type, not from the file. A class derived from both bases
        // would count as a condition.
        const bool isCondition = dynamic_cast<ConditionTask*>(sample.get()) != nullptr;
        if (!isCondition && !dynamic_cast<ActionTask*>(sample.get()))
            return FailAt(index, Quoted(name) + " is neither an action nor a condition");
        // A copy of the factory is stored, so the node can make its own task objects later without
        // another lookup by name.
        At(index).factory = *factory;
        At(index).isCondition = isCondition;
        if (!j.contains("params")) return true;
        const json& params = j["params"];
        if (!params.is_object()) return FailAt(index, "\"params\" must be a JSON object");
        // The sample declares its parameters and stays alive until the function returns, so the
        // entries can be used throughout the loop.
        TaskParameters declared;
        sample->DeclareParameters(declared);
        // Only parameters written in the file get a setting; those left out add nothing to the
        // node.
        for (const auto& [key, value] : params.items()) {
            const TaskParameters::Entry* entry = declared.Find(key);
            if (!entry) return FailAt(index, "unknown parameter " + Quoted(key));
            BehaviourTree::ParameterSetting setting{key, {}, {}};
            // A JSON object stands for a binding, such as {"var": "target"}, and is accepted only
            // for parameters that can be bound. Its form is checked here, but not whether a
            // blackboard has a variable of that name.
            if (value.is_object()) {
                if (!entry->tree)
                    return FailAt(index,
                                  "parameter " + Quoted(key) + " is a plain value and cannot be bound");
                if (value.size() != 1 || !value.contains("var") || !value["var"].is_string() ||
                    value["var"].get<std::string>().empty())
                    return FailAt(index, "parameter " + Quoted(key) + ": a binding is {\"var\": \"name\"}");
                setting.variable = value["var"].get<std::string>();
            } else if (auto constant = Constant(value, entry->type)) {
                // No constant is written as a JSON object, so testing for a binding first takes
                // nothing away from this branch.
                setting.constant = std::move(*constant);
            } else {
                return FailAt(index, "parameter " + Quoted(key) + " takes " + Expected(entry->type));
            }
            At(index).parameters.push_back(std::move(setting));
        }
        return true;
    }

    bool ReadComposite(const json& j, std::uint32_t index, int depth) {
        const std::string name = At(index).name;
        const auto type = std::find_if(NodeTypes().begin(), NodeTypes().end(),
                                       [&](const NodeType& t) { return t.name == name; });
        if (type == NodeTypes().end()) return FailAt(index, "unknown node type " + Quoted(name));
        if (!CheckMembers(j, index, "type", type->members)) return false;
        At(index).kind = type->kind;
        const std::string path = At(index).path;  // a copy: reading children grows the node list

        // The three optional members are read without looking at the kind, because CheckMembers
        // has already refused them on types that do not list them. One that is left out keeps the
        // node's default.
        if (j.contains("dynamic")) {
            if (!j["dynamic"].is_boolean()) return FailAt(index, "\"dynamic\" must be true or false");
            At(index).dynamic = j["dynamic"].get<bool>();
        }
        if (j.contains("policy")) {
            const json& p = j["policy"];
            // Comparing with a text is simply false for a number or null, so those end in the same
            // error as an unknown word.
            if (p == "firstFailure") {
                At(index).policy = BehaviourTree::ParallelPolicy::FirstFailure;
            } else if (p == "firstSuccess") {
                At(index).policy = BehaviourTree::ParallelPolicy::FirstSuccess;
            } else {
                return FailAt(index, "\"policy\" must be \"firstFailure\" or \"firstSuccess\"");
            }
        }
        if (j.contains("times")) {
            // Uses the same integer rules as parameters, so 0, -1, 2.5 and 3000000000 are all
            // refused.
            const auto times = Constant(j["times"], VariableType::Int);
            if (!times || std::get<int>(*times) < 1)
                return FailAt(index, "\"times\" must be a whole number of at least 1");
            At(index).times = std::get<int>(*times);
        }

        if (type->kind == Kind::Sequence || type->kind == Kind::Selector || type->kind == Kind::Parallel) {
            if (!j.contains("children")) return FailAt(index, "the node has no \"children\"");
            const json& children = j["children"];
            if (!children.is_array()) return FailAt(index, "\"children\" must be an array");
            // An empty list is refused, so a node of these three kinds has at least one child in a
            // finished tree.
            if (children.empty()) return FailAt(index, "the node has no children");
            for (std::size_t k = 0; k < children.size(); ++k) {
                // The path grows by the child's position, so "root/0/2" is the third child of the
                // root's first child.
                const auto child = ReadNode(children[k], path + "/" + std::to_string(k), depth + 1);
                if (!child) return false;
                // File order is kept, but the indices need not be consecutive: if the first child
                // of the root has two leaves, the root's children are 1 and 4.
                At(index).children.push_back(*child);
            }
            return true;
        }
        if (type->kind == Kind::ConditionGate) {
            if (!j.contains("condition")) return FailAt(index, "the node has no \"condition\"");
            const auto condition = ReadNode(j["condition"], path + "/condition", depth + 1);
            if (!condition) return false;
            // ReadTask never sets the kind, so this check relies on a new node starting out as
            // Kind::Task. The error names the condition's own path and not the gate's.
            if (At(*condition).kind != Kind::Task || !At(*condition).isCondition)
                return Fail(At(*condition).path, At(*condition).name,
                            "a gate's condition must be a condition task");
            At(index).condition = *condition;
        }
        // Reached by the types with a single child: Repeat, Invert and ConditionGate. A gate's
        // condition has been read by now, so it comes before the child in the node list.
        if (!j.contains("child")) return FailAt(index, "the node has no \"child\"");
        const auto child = ReadNode(j["child"], path + "/0", depth + 1);
        if (!child) return false;
        At(index).children.push_back(*child);
        return true;
    }

    // Refers to the tree that Parse owns, so a reader must not outlive it.
    BehaviourTree& tree_;
    std::string error_;
};

std::shared_ptr<BehaviourTree> TreeReader::Parse(std::string_view text, std::string source) {
    auto tree = std::make_shared<BehaviourTree>();
    // Set before any reading, since Fail puts the source name into each message.
    tree->source_ = std::move(source);
    TreeReader reader(*tree);
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // The returned false is not needed here; the call is made for the message, which the next
        // line logs.
        reader.Fail({}, {}, "not valid JSON: " + treefile::JsonProblem(e.what()));
        Log::Error(reader.error());
        return nullptr;
    }
    // The tree is handed out only after the whole walk has succeeded, so callers never see a
    // partly read one.
    if (!reader.Read(doc)) {
        Log::Error(reader.error());
        return nullptr;
    }
    return tree;
}

// The caller gets the tree as const, so it can be shared without one user changing it for another.
std::shared_ptr<const BehaviourTree> BehaviourTree::Parse(std::string_view json, std::string source) {
    return TreeReader::Parse(json, std::move(source));
}

// Passing the same parse function gives files and assets the checks and messages that plain text
// gets.
std::shared_ptr<const BehaviourTree> BehaviourTree::LoadFile(const std::string& path) {
    return treefile::LoadFile(path, "behaviour tree", &TreeReader::Parse);
}

std::shared_ptr<const BehaviourTree> BehaviourTree::Load(const std::string& address) {
    return treefile::Load<BehaviourTree>(address, "behaviour tree", &TreeReader::Parse);
}

// Names a node for messages, for example "root/0 (Sequence)". An index past the end gives "?"
// instead of reading outside the list.
std::string BehaviourTree::Describe(std::uint32_t node) const {
    if (node >= nodes_.size()) return "?";
    return nodes_[node].path + " (" + nodes_[node].name + ")";
}

}  // namespace engine
