/*
 * Turns JSON text into a dialogue tree, a flat list of nodes joined by index, or into nullptr and
 * one logged error. Actors are read first, then the nodes in file order; lines and options get the
 * following node as their default successor, while ids named by jumps and options are set aside.
 * Once all nodes are in, those ids become indices, and only then can the jumps be followed to look
 * for loops. The first fault stores its message and sends false up through the callers to the
 * static Parse, which logs it and drops the half-built tree.
 */
#include "engine/ai/DialogueTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/ai/TreeFile.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

using json = nlohmann::ordered_json;
using Kind = DialogueTree::NodeKind;

struct NodeType {
    std::string_view name;
    Kind kind;
    std::vector<std::string_view> members;  // besides "type" and "id"
};

// One static table, so iterators from separate calls belong to the same vector; ReadNode takes
// begin and end that way and keeps the entry it finds.
const std::vector<NodeType>& NodeTypes() {
    static const std::vector<NodeType> types = {
        {"Say", Kind::Say, {"actor", "text", "voice"}},
        {"Choice", Kind::Choice, {"options", "availableTime", "showLastStatement"}},
        {"Jump", Kind::Jump, {"to"}},
        {"End", Kind::End, {}},
    };
    return types;
}

std::string_view KindName(Kind kind) {
    for (const NodeType& t : NodeTypes())
        if (t.kind == kind) return t.name;
    return "?";
}

using treefile::Quoted;

bool Listed(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Reads one file into a tree, stopping at the first fault.
class DialogueTreeReader {
public:
    explicit DialogueTreeReader(DialogueTree& tree) : tree_(tree) {}

    static std::shared_ptr<DialogueTree> Parse(std::string_view text, std::string source);

    // The order matters: ReadActor searches the actors already read, and Resolve needs every id.
    // Members are fetched by key, so "actors" may stand after "nodes" in the file.
    bool Read(const json& doc) {
        if (!doc.is_object()) return Fail({}, "the file must hold a JSON object");
        for (const auto& [key, value] : doc.items())
            if (key != "actors" && key != "nodes") return Fail({}, "unknown member " + Quoted(key));
        if (doc.contains("actors") && !ReadActors(doc["actors"])) return false;
        // On a const json, operator[] with a missing key is undefined behaviour, so a contains
        // test comes before each access here and in the methods below.
        if (!doc.contains("nodes")) return Fail({}, "there is no \"nodes\" list");
        const json& nodes = doc["nodes"];
        if (!nodes.is_array() || nodes.empty())
            return Fail("nodes", "\"nodes\" must be a list of at least one node");
        // Set before the loop because ReadNode needs the final count to recognise the last node;
        // nodes_ holds only the nodes read so far.
        nodeCount_ = static_cast<std::uint32_t>(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (!ReadNode(nodes[i], static_cast<std::uint32_t>(i))) return false;
        return Resolve() && CheckJumpLoops();
    }

    const std::string& error() const { return error_; }
    // Returns false so that a caller can record the fault and leave in one statement. It only
    // stores the message, since logging is left to Parse; an empty `where` means the fault
    // concerns the whole file.
    bool Fail(const std::string& where, const std::string& problem) {
        error_ = "Refused dialogue tree " + Quoted(tree_.source_);
        if (!where.empty()) error_ += " at " + where;
        error_ += ": " + problem;
        return false;
    }

private:
    // A node id named by a jump or an option, resolved once every node is read.
    struct Link {
        // An index rather than a pointer, because nodes_ still grows while links are collected.
        std::uint32_t node;
        std::uint32_t option;  // kNone: the node's own `next`
        std::string id;
        // The place as worded when the link was read, kept because an unknown id is only noticed
        // later, in Resolve.
        std::string where;
    };

    DialogueTree::Node& At(std::uint32_t index) { return tree_.nodes_[index]; }
    bool FailAt(std::uint32_t index, const std::string& problem) {
        return Fail(tree_.Describe(index), problem);
    }

    bool ReadActors(const json& actors) {
        if (!actors.is_array()) return Fail("actors", "\"actors\" must be a list");
        for (std::size_t i = 0; i < actors.size(); ++i) {
            const std::string where = "actors/" + std::to_string(i);
            const json& a = actors[i];
            if (!a.is_object()) return Fail(where, "an actor must be a JSON object");
            for (const auto& [key, value] : a.items())
                if (key != "name" && key != "portrait") return Fail(where, "unknown member " + Quoted(key));
            if (!a.contains("name") || !a["name"].is_string() ||
                a["name"].get_ref<const std::string&>().empty())
                return Fail(where, "an actor needs a \"name\" text");
            DialogueTree::Actor actor;
            actor.name = a["name"].get<std::string>();
            if (a.contains("portrait")) {
                if (!a["portrait"].is_string())
                    return Fail(where, "\"portrait\" must be a text (an address)");
                actor.portrait = a["portrait"].get<std::string>();
            }
            // Names must be unique because a line refers to its actor by name, and ReadActor takes
            // the first match.
            for (const DialogueTree::Actor& other : tree_.actors_)
                if (other.name == actor.name)
                    return Fail(where, "a second actor named " + Quoted(actor.name));
            tree_.actors_.push_back(std::move(actor));
        }
        return true;
    }

    bool ReadNode(const json& j, std::uint32_t index) {
        // The node is appended before it is checked, so index and position in nodes_ agree and
        // Describe can already name it in errors. Nothing else is appended until this call
        // returns, which keeps `path` and other references into the node valid.
        tree_.nodes_.push_back({});
        At(index).path = "nodes/" + std::to_string(index);
        const std::string& path = At(index).path;
        if (!j.is_object()) return Fail(path, "a node must be a JSON object");
        if (!j.contains("type") || !j["type"].is_string()) return Fail(path, "the node has no \"type\" text");
        const std::string type = j["type"].get<std::string>();
        const auto t = std::find_if(NodeTypes().begin(), NodeTypes().end(),
                                    [&](const NodeType& nt) { return nt.name == type; });
        if (t == NodeTypes().end()) return Fail(path, "unknown node type " + Quoted(type));
        // Set ahead of the remaining checks because FailAt prints the kind; the faults above have
        // no known kind yet and give the bare path.
        At(index).kind = t->kind;
        if (j.contains("id")) {
            if (!j["id"].is_string() || j["id"].get_ref<const std::string&>().empty())
                return FailAt(index, "\"id\" must be a text that is not empty");
            const std::string id = j["id"].get<std::string>();
            // The node's own id is not stored yet, so a duplicate is reported by path and kind,
            // followed by the earlier node that holds the id.
            if (const auto seen = ids_.find(id); seen != ids_.end())
                return FailAt(index, "the id " + Quoted(id) + " is taken by " + tree_.Describe(seen->second));
            ids_.emplace(id, index);
            At(index).id = id;
        }
        for (const auto& [key, value] : j.items())
            if (key != "type" && key != "id" && !Listed(t->members, key))
                return FailAt(index, "unknown member " + Quoted(key));
        // Where the node goes on unless it says otherwise.
        const auto following = index + 1 < nodeCount_ ? index + 1 : DialogueTree::kNone;
        // With three nodes, node 1 has `following` 2 and node 2 has kNone. Jump and End do not use
        // it: a jump gets its target in Resolve, and an end has no successor to set.
        switch (t->kind) {
            case Kind::Say:
                At(index).next = following;
                if (j.contains("actor") && !ReadActor(j["actor"], index)) return false;
                return ReadStatement(j, At(index).statement, tree_.Describe(index));
            case Kind::Choice:
                return ReadChoice(j, index, following);
            case Kind::Jump:
                if (!j.contains("to") || !j["to"].is_string())
                    return FailAt(index, "a jump needs a \"to\" text: the id of a node");
                // kNone in the option field tells Resolve to fill the node's own `next`. The id
                // may belong to a node further down the file, so it cannot be looked up here.
                links_.push_back(
                    {index, DialogueTree::kNone, j["to"].get<std::string>(), tree_.Describe(index)});
                return true;
            case Kind::End:
                return true;
        }
        return true;
    }

    bool ReadActor(const json& name, std::uint32_t index) {
        if (!name.is_string()) return FailAt(index, "\"actor\" must be a text");
        const auto& actors = tree_.actors_;
        const auto a = std::find_if(actors.begin(), actors.end(), [&](const DialogueTree::Actor& actor) {
            return actor.name == name.get_ref<const std::string&>();
        });
        if (a == actors.end())
            return FailAt(index, "the actor " + Quoted(name.get<std::string>()) + " is not in \"actors\"");
        // The distance from the start of the list is the actor's index, which is what the node
        // stores instead of the name.
        At(index).actor = static_cast<std::uint32_t>(a - actors.begin());
        return true;
    }

    // Shared by lines and options, so `where` comes from the caller: it may name an option inside
    // a node. The text must be present but may be empty, and the voice is optional.
    bool ReadStatement(const json& j, DialogueStatement& statement, const std::string& where) {
        if (!j.contains("text") || !j["text"].is_string())
            return Fail(where, "the statement has no \"text\" text");
        statement.text = j["text"].get<std::string>();
        if (j.contains("voice")) {
            if (!j["voice"].is_string()) return Fail(where, "\"voice\" must be a text (an address)");
            statement.voice = j["voice"].get<std::string>();
        }
        return true;
    }

    bool ReadChoice(const json& j, std::uint32_t index, std::uint32_t following) {
        DialogueTree::Node& node = At(index);
        if (j.contains("availableTime")) {
            const json& time = j["availableTime"];
            // A value that is not a number becomes NaN, so the one test below refuses it too. That
            // test also stops a value such as 1e39, finite as a double but beyond float's range,
            // before the cast. Zero and negative numbers pass.
            const double seconds = time.is_number() ? time.get<double>() : std::nan("");
            if (!std::isfinite(seconds) || std::fabs(seconds) > std::numeric_limits<float>::max())
                return FailAt(index, "\"availableTime\" must be a number of seconds");
            node.availableTime = static_cast<float>(seconds);
        }
        if (j.contains("showLastStatement")) {
            if (!j["showLastStatement"].is_boolean())
                return FailAt(index, "\"showLastStatement\" must be true or false");
            node.showLastStatement = j["showLastStatement"].get<bool>();
        }
        if (!j.contains("options") || !j["options"].is_array() || j["options"].empty())
            return FailAt(index, "a choice needs a list of at least one option in \"options\"");
        const json& options = j["options"];
        for (std::size_t i = 0; i < options.size(); ++i) {
            const std::string where = tree_.Describe(index) + " option " + std::to_string(i);
            const json& o = options[i];
            if (!o.is_object()) return Fail(where, "an option must be a JSON object");
            for (const auto& [key, value] : o.items())
                if (key != "text" && key != "voice" && key != "next")
                    return Fail(where, "unknown member " + Quoted(key));
            DialogueTree::Option option;
            // The default stays when the option has no "next"; otherwise Resolve overwrites it
            // with the index of the named node.
            option.next = following;
            if (!ReadStatement(o, option.statement, where)) return false;
            if (o.contains("next")) {
                if (!o["next"].is_string()) return Fail(where, "\"next\" must be a text: the id of a node");
                // `i` will be the option's position in the node's list: each option is appended
                // once, in order, and a fault ends the whole read. Resolve relies on this to index
                // `options`.
                links_.push_back({index, static_cast<std::uint32_t>(i), o["next"].get<std::string>(), where});
            }
            At(index).options.push_back(std::move(option));
        }
        return true;
    }

    // Runs after the last node is read, so links may point forwards, backwards or to their own
    // node. A node without an id is not in ids_ and can only be reached as a default successor, or
    // as the first node.
    bool Resolve() {
        for (const Link& link : links_) {
            const auto target = ids_.find(link.id);
            if (target == ids_.end())
                return Fail(link.where, "there is no node with the id " + Quoted(link.id));
            DialogueTree::Node& node = At(link.node);
            (link.option == DialogueTree::kNone ? node.next : node.options[link.option].next) =
                target->second;
        }
        return true;
    }

    // A run of jumps that comes back to itself would never reach a node that waits for an answer.
    bool CheckJumpLoops() {
        // Bounds the walk. A chain without a loop passes each jump at most once, so `steps` stays
        // below the count. With two nodes jumping to each other, `steps` climbs 0, 1, 2, 3 and the
        // test 3 > 2 refuses the tree.
        const auto count = static_cast<std::uint32_t>(tree_.nodes_.size());
        // Each node is tried as a start, so a loop is found even when no other node leads to it. A
        // start that is not a jump ends its walk at once; the error names the first start in file
        // order whose jumps never end, which may lie outside the loop itself.
        for (std::uint32_t start = 0; start < count; ++start) {
            std::uint32_t at = start;
            for (std::uint32_t steps = 0; at != DialogueTree::kNone && At(at).kind == Kind::Jump; ++steps) {
                if (steps > count) return FailAt(start, "its jumps loop without reaching a line or a choice");
                at = At(at).next;
            }
        }
        return true;
    }

    DialogueTree& tree_;
    std::string error_;
    std::uint32_t nodeCount_ = 0;
    // Filled by ReadNode, which refuses duplicates, so an id leads to exactly one node index.
    std::map<std::string, std::uint32_t> ids_;
    std::vector<Link> links_;
};

std::shared_ptr<DialogueTree> DialogueTreeReader::Parse(std::string_view text, std::string source) {
    auto tree = std::make_shared<DialogueTree>();
    // The source must be in place before the reader can fail, since Fail quotes it in the message.
    tree->source_ = std::move(source);
    DialogueTreeReader reader(*tree);
    json doc;
    // Covers the parser alone, which throws on malformed text. Read tests each value's type before
    // converting it and reports faults through its return value.
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        reader.Fail({}, "not valid JSON: " + treefile::JsonProblem(e.what()));
        Log::Error(reader.error());
        return nullptr;
    }
    if (!reader.Read(doc)) {
        Log::Error(reader.error());
        return nullptr;
    }
    return tree;
}

std::shared_ptr<const DialogueTree> DialogueTree::Parse(std::string_view json, std::string source) {
    return DialogueTreeReader::Parse(json, std::move(source));
}

std::shared_ptr<const DialogueTree> DialogueTree::LoadFile(const std::string& path) {
    // The reader's Parse is passed as the function that makes a tree from text, with the kind of
    // tree as a label.
    return treefile::LoadFile(path, "dialogue tree", &DialogueTreeReader::Parse);
}

std::shared_ptr<const DialogueTree> DialogueTree::Load(const std::string& address) {
    return treefile::Load<DialogueTree>(address, "dialogue tree", &DialogueTreeReader::Parse);
}

// Also called while a node is still being read, so it uses whatever path, id and kind are set by
// then. A node without an id gives, for example, `nodes/2 (End)`; an index past the end, kNone
// included, gives "?".
std::string DialogueTree::Describe(std::uint32_t node) const {
    if (node >= nodes_.size()) return "?";
    const Node& n = nodes_[node];
    std::string text = n.path;
    if (!n.id.empty()) text += " " + Quoted(n.id);
    text += " (";
    text.append(KindName(n.kind));
    text += ")";
    return text;
}

}  // namespace engine
