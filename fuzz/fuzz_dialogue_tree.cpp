// Feeds arbitrary text to the dialogue-tree reader, as a dialogue file under assets/Dialogue could hold
// it. A tree that reads starts at its first node, and every way on (a line's or a jump's next node, an
// option's next node, a line's actor) names a node or actor of the tree, or the end; a jump never
// leads only to jumps. A refused tree is logged once, never half kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ai/DialogueTree.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fuzzing::Check;

using engine::DialogueTree;

bool Leads(std::uint32_t next, std::size_t size) {
    return next == DialogueTree::kNone || next < size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture* log = [] { return new engine::LogCapture(); }();
    log->Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tree = DialogueTree::Parse(text, "fuzz.json");
    if (!tree) {
        Check(log->Count(engine::LogLevel::Error, "") == 1, "a refused tree logs one error");
        return 0;
    }
    const auto& nodes = tree->nodes();
    Check(!nodes.empty(), "a dialogue without a first node");
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        const DialogueTree::Node& n = nodes[i];
        Check(Leads(n.next, nodes.size()), "a next node outside the tree");
        if (n.kind == DialogueTree::NodeKind::Say)
            Check(n.actor == DialogueTree::kNone || n.actor < tree->actors().size(), "an unknown actor");
        for (const DialogueTree::Option& o : n.options)
            Check(Leads(o.next, nodes.size()), "an option's next node outside the tree");
        // Following jumps from here reaches a line, a choice or the end within the tree's size.
        std::uint32_t at = i;
        for (std::size_t steps = 0;
             at != DialogueTree::kNone && nodes[at].kind == DialogueTree::NodeKind::Jump; ++steps) {
            Check(steps <= nodes.size(), "jumps that loop");
            at = nodes[at].next;
        }
        Check(!tree->Describe(i).empty(), "a node without a description");
    }
    return 0;
}
