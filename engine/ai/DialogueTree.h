#pragma once
// Dialogue-tree data: an immutable list of nodes read from JSON, shared by every owner that runs it.
// A tree that cannot be read is refused as a whole: the loaders log one error naming the file and
// the node, such as `nodes/3 "ask" (Choice)`, and return nullptr.
//
// The file is an object:
//   {"actors": [{"name": "Guard", "portrait": "Sprites/guard"}, ...],   (optional; portrait optional)
//    "nodes": [ ... ]}                                                    (at least one node)
// A node is an object with a "type" and an optional "id" (unique, for jumps and options to name):
//   {"type": "Say", "actor": "Guard", "text": "Halt!", "voice": "Voice/halt"}
//       a line; "actor" (one of "actors") and "voice" (an audio clip's address) are optional.
//   {"type": "Choice", "options": [{"text": "Yes", "next": "yes"}, {"text": "No"}],
//    "availableTime": 3, "showLastStatement": true}
//       options in order, each a statement (text, optional voice) with an optional "next" node id;
//       "availableTime" in seconds, 0 or less (the default) for no limit; "showLastStatement" asks
//       whoever shows the choice to keep the last line on screen (default false).
//   {"type": "Jump", "to": "id"}    goes on at the node named `id`.
//   {"type": "End"}                 ends the dialogue.
// The dialogue starts at the first node. A line goes on at the node after it, and so does an option
// without "next"; past the last node the dialogue ends. Unknown members, node types and actors,
// jumps to no node, duplicate ids and jumps that loop without reaching a line or a choice are
// refused, so a typo cannot pass unseen.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A line of a dialogue: its text and the address of its voice clip (empty without one).
struct DialogueStatement {
    std::string text;
    std::string voice;
};

class DialogueTree {
public:
    enum class NodeKind : std::uint8_t { Say, Choice, Jump, End };

    // The index of no actor, and the node index that ends the dialogue.
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    struct Actor {
        std::string name;
        std::string portrait;  // a sprite's address; empty without one
    };

    struct Option {
        DialogueStatement statement;
        std::uint32_t next = kNone;  // a node index; kNone ends the dialogue
    };

    struct Node {
        NodeKind kind = NodeKind::End;
        std::string path;  // "nodes/3"
        std::string id;    // empty when it has none
        // Say:
        std::uint32_t actor = kNone;  // an index into actors()
        DialogueStatement statement;
        // Say and Jump: where it goes on; kNone ends the dialogue.
        std::uint32_t next = kNone;
        // Choice:
        std::vector<Option> options{};
        float availableTime = 0;  // seconds; 0 or less: no limit
        bool showLastStatement = false;
    };

    // Reads tree data from JSON text; `source` names it in log lines (its file or address).
    static std::shared_ptr<const DialogueTree> Parse(std::string_view json, std::string source);
    // Reads the file at `path` (UTF-8).
    static std::shared_ptr<const DialogueTree> LoadFile(const std::string& path);
    // Reads the text asset at `address` (a path under the assets folder, or a registered text). The
    // tree read is kept in the asset registry, so every owner that loads an address shares one tree.
    static std::shared_ptr<const DialogueTree> Load(const std::string& address);

    const std::string& source() const { return source_; }
    const std::vector<Actor>& actors() const { return actors_; }
    // nodes()[0] is where the dialogue starts.
    const std::vector<Node>& nodes() const { return nodes_; }
    // `nodes/3 "ask" (Choice)`, for log lines.
    std::string Describe(std::uint32_t node) const;

private:
    friend class DialogueTreeReader;
    std::string source_;
    std::vector<Actor> actors_;
    std::vector<Node> nodes_;
};

}  // namespace engine
