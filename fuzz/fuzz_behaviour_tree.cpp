// Feeds arbitrary text to the behaviour-tree reader with the game's enemy tasks registered, as a tree
// file under assets/AI could hold it. A tree that reads is depth first from its root: every child
// comes after its parent and inside the node list, a gate's condition is a condition leaf, and every
// leaf has its task's factory. A refused tree is logged, never half kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ai/BehaviourTree.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/ai/EnemyTasks.h"

namespace {

using fuzzing::Check;

using engine::BehaviourTree;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture* log = [] {
        game::RegisterEnemyTasks();
        return new engine::LogCapture();
    }();
    log->Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tree = BehaviourTree::Parse(text, "fuzz.json");
    if (!tree) {
        Check(log->Count(engine::LogLevel::Error, "") == 1, "a refused tree logs one error");
        return 0;
    }
    const auto& nodes = tree->nodes();
    Check(!nodes.empty(), "a tree without a root");
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        const BehaviourTree::Node& n = nodes[i];
        for (const std::uint32_t child : n.children)
            Check(child > i && child < nodes.size(), "a child before its parent or outside the tree");
        if (n.kind == BehaviourTree::NodeKind::ConditionGate) {
            Check(n.condition > i && n.condition < nodes.size(), "a gate's condition outside the tree");
            Check(nodes[n.condition].kind == BehaviourTree::NodeKind::Task && nodes[n.condition].isCondition,
                  "a gate's condition is no condition leaf");
        }
        if (n.kind == BehaviourTree::NodeKind::Task) {
            Check(static_cast<bool>(n.factory), "a leaf without its task");
            Check(n.children.empty(), "a leaf with children");
            Check(static_cast<bool>(n.factory()), "a leaf's task cannot be made");
        }
        Check(!tree->Describe(i).empty(), "a node without a description");
    }
    return 0;
}
