/*
 * Reads dialogue trees from JSON and checks the resulting nodes, the error for each kind of bad
 * file, and loading by address or path. A tree becomes a flat list of nodes whose links are
 * indices into that list, with ids resolved and defaults filled in while reading. A bad tree gives
 * a null pointer and one logged error that names the source and, where there is one, the place of
 * the fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ai/DialogueTree.h"
#include "engine/assets/AssetRegistry.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

using Kind = DialogueTree::NodeKind;
// The same marker stands for "no next node" and "no actor"; this name is used where it means that
// the dialogue ends.
constexpr auto kEnd = DialogueTree::kNone;

const std::string kGate = std::string(AI_TEST_DATA) + "/Dialogue/gate.json";

class DialogueTreeTest : public EngineTest {};

TEST_F(DialogueTreeTest, ReadsLinesChoicesJumpsAndEndsWithTheirLinks) {
    const auto tree = DialogueTree::LoadFile(kGate);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    ASSERT_EQ(tree->actors().size(), 2u);
    EXPECT_EQ(tree->actors()[0].portrait, "Sprites/guard");
    EXPECT_EQ(tree->actors()[1].portrait, "");

    const auto& n = tree->nodes();
    ASSERT_EQ(n.size(), 6u);
    EXPECT_EQ(n[0].kind, Kind::Say);
    EXPECT_EQ(n[0].actor, 0u);
    EXPECT_EQ(n[0].statement.voice, "Voice/halt");
    EXPECT_EQ(n[0].next, 1u) << "a line goes on at the node after it";

    EXPECT_EQ(n[1].kind, Kind::Choice);
    EXPECT_EQ(n[1].availableTime, 3.0f);
    EXPECT_TRUE(n[1].showLastStatement);
    ASSERT_EQ(n[1].options.size(), 3u);
    EXPECT_EQ(n[1].options[0].statement.text, "Let me pass.");
    // Links are node indices, although the file names ids. This option leads straight to node 5,
    // while the next one leads to the jump at node 4, which stays a node of its own and points
    // back to the choice at 1.
    EXPECT_EQ(n[1].options[0].next, 5u);
    EXPECT_EQ(n[1].options[1].next, 4u);
    EXPECT_EQ(n[1].options[2].next, 2u) << "an option without \"next\" goes on after the choice";

    EXPECT_EQ(n[2].actor, 1u);
    // Without this end, the line at node 2 would run on through the nodes after it, which are
    // there only to be reached by an option.
    EXPECT_EQ(n[3].kind, Kind::End);
    EXPECT_EQ(n[4].kind, Kind::Jump);
    EXPECT_EQ(n[4].next, 1u);
    EXPECT_EQ(n[5].actor, DialogueTree::kNone) << "a line may have no actor";
    EXPECT_EQ(n[5].next, kEnd) << "past the last node the dialogue ends";
    // Index, id and kind form the name that error messages use. The id is left out for a node
    // without one, as in "nodes/0 (Say)" below.
    EXPECT_EQ(tree->Describe(1), "nodes/1 \"ask\" (Choice)");

    // The smallest valid choice: one option with only a text. As the choice is the last node, its
    // option ends the dialogue.
    const auto defaults =
        DialogueTree::Parse(R"({"nodes": [{"type": "Choice", "options": [{"text": "a"}]}]})", "d");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->nodes()[0].availableTime, 0.0f) << "no limit unless the file gives one";
    EXPECT_FALSE(defaults->nodes()[0].showLastStatement);
    EXPECT_EQ(defaults->nodes()[0].options[0].next, kEnd);
}

TEST_F(DialogueTreeTest, RefusesABadTreeNamingTheFileAndTheNode) {
    struct Case {
        const char* json;
        const char* error;  // what follows `Refused dialogue tree "bad.json"`
    };
    // Each tree has a single fault, so the expected message is unambiguous. The time of 1e300 is a
    // valid JSON number but far beyond the range of a float, about 3.4e38, and gets the same error
    // as a text. In the last two cases each id exists, so only following the jumps reveals the
    // fault; the message names the first jump of the loop.
    const Case cases[] = {
        {R"({"nodes": [)", ": not valid JSON"},
        {R"([])", ": the file must hold a JSON object"},
        {R"({"nodes": [{"type": "End"}], "start": 0})", ": unknown member \"start\""},
        {R"({"actors": []})", ": there is no \"nodes\" list"},
        {R"({"nodes": []})", " at nodes: \"nodes\" must be a list of at least one node"},
        {R"({"actors": [{"name": "A"}, {"name": "A"}], "nodes": [{"type": "End"}]})",
         " at actors/1: a second actor named \"A\""},
        {R"({"actors": [{"portrait": "p"}], "nodes": [{"type": "End"}]})",
         " at actors/0: an actor needs a \"name\""},
        {R"({"nodes": [{"type": "End"}, {"type": "Sya", "text": "x"}]})",
         " at nodes/1: unknown node type \"Sya\""},
        {R"({"nodes": [{"text": "x"}]})", " at nodes/0: the node has no \"type\" text"},
        {R"({"nodes": [{"type": "Say", "txt": "x"}]})", " at nodes/0 (Say): unknown member \"txt\""},
        {R"({"nodes": [{"type": "Say", "text": 7}]})",
         " at nodes/0 (Say): the statement has no \"text\" text"},
        {R"({"nodes": [{"type": "Say", "text": "x", "voice": 1}]})",
         " at nodes/0 (Say): \"voice\" must be a text"},
        {R"({"actors": [{"name": "Guard"}], "nodes": [{"type": "Say", "actor": "Gaurd", "text": "x"}]})",
         " at nodes/0 (Say): the actor \"Gaurd\" is not in \"actors\""},
        {R"({"nodes": [{"id": "a", "type": "End"}, {"id": "a", "type": "Say", "text": "x"}]})",
         " at nodes/1 (Say): the id \"a\" is taken by nodes/0 \"a\" (End)"},
        {R"({"nodes": [{"id": "", "type": "End"}]})",
         " at nodes/0 (End): \"id\" must be a text that is not empty"},
        {R"({"nodes": [{"type": "Say", "text": "x"}, {"type": "Jump", "to": "nowhere"}]})",
         " at nodes/1 (Jump): there is no node with the id \"nowhere\""},
        {R"({"nodes": [{"type": "Jump"}]})", " at nodes/0 (Jump): a jump needs a \"to\" text"},
        {R"({"nodes": [{"type": "Choice", "options": [{"text": "a"}, {"text": "b", "next": "c"}]}]})",
         " at nodes/0 (Choice) option 1: there is no node with the id \"c\""},
        {R"({"nodes": [{"type": "Choice", "options": [{"text": "a", "goto": "c"}]}]})",
         " at nodes/0 (Choice) option 0: unknown member \"goto\""},
        {R"({"nodes": [{"type": "Choice", "options": []}]})",
         " at nodes/0 (Choice): a choice needs a list of at least one option"},
        {R"({"nodes": [{"type": "Choice", "availableTime": "3", "options": [{"text": "a"}]}]})",
         " at nodes/0 (Choice): \"availableTime\" must be a number of seconds"},
        {R"({"nodes": [{"type": "Choice", "availableTime": 1e300, "options": [{"text": "a"}]}]})",
         " at nodes/0 (Choice): \"availableTime\" must be a number of seconds"},
        {R"({"nodes": [{"type": "Say", "text": "x"}, {"id": "a", "type": "Jump", "to": "b"},
                       {"id": "b", "type": "Jump", "to": "a"}]})",
         " at nodes/1 \"a\" (Jump): its jumps loop without reaching a line or a choice"},
        {R"({"nodes": [{"id": "self", "type": "Jump", "to": "self"}]})",
         " at nodes/0 \"self\" (Jump): its jumps loop"},
    };
    for (const Case& c : cases) {
        // Without this, the errors of earlier cases would add to the count checked below.
        log.Clear();
        EXPECT_EQ(DialogueTree::Parse(c.json, "bad.json"), nullptr) << c.json;
        const auto errors = log.Texts(LogLevel::Error);
        // One fault must give exactly one message. The assertion also keeps errors[0] from being
        // read when there is none.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        // rfind with position 0 looks only at the start of the text, so this is a prefix check. An
        // expected message may therefore be cut short, as in the last case.
        EXPECT_EQ(errors[0].rfind(std::string("Refused dialogue tree \"bad.json\"") + c.error, 0), 0u)
            << errors[0];
    }
}

TEST_F(DialogueTreeTest, LoadsByAddressOnceAndNamesWhatCannotBeRead) {
    Assets::Register("Dialogue/hello.json", std::make_shared<TextAsset>(
                                                "hello", R"({"nodes": [{"type": "Say", "text": "Hello"}]})"));
    const auto first = DialogueTree::Load("Dialogue/hello.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->source(), "Dialogue/hello.json");
    // Compares pointers, so an equal tree read a second time would fail here.
    EXPECT_EQ(DialogueTree::Load("Dialogue/hello.json"), first) << "owners of one address share one tree";

    EXPECT_EQ(DialogueTree::Load("Dialogue/missing.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Dialogue/missing.json\": there is no such asset"));
    // The path exists but is a folder. It must be refused like an unreadable file, with null and
    // an error, and not be taken for an empty one.
    EXPECT_EQ(DialogueTree::LoadFile(std::string(AI_TEST_DATA) + "/Dialogue"), nullptr) << "a folder";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/Dialogue\": the file cannot be read"));
}

}  // namespace
