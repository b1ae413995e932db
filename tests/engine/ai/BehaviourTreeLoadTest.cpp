// Reading tree data: files, assets, and the refusal of a tree that cannot be read.

#include <memory>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "tests/engine/ai/TestTasks.h"

using namespace engine;
using namespace aitest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class LoadTest : public TreeTest {};

// Parameters of the kinds that Probe lacks.
class Aim : public ActionTask {
public:
    // Takes exactly three numbers, so the case with [1, 2] is refused.
    TreeParameter<Vector3> at;
    // A pointer has no literal form in JSON. Only a blackboard binding or null is accepted, and a
    // name such as "Player" is refused.
    TreeParameter<Transform*> target;
    // The case with 1e39 is a valid JSON number but is beyond the largest float, about 3.4e38, so
    // it is refused too.
    TreeParameter<float> range;
    // The names given here are the keys a node may use under "params". Any other key is refused as
    // an unknown parameter.
    void DeclareParameters(TaskParameters& p) override {
        p.Add("at", at);
        p.Add("target", target);
        p.Add("range", range);
    }
};

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Wraps one Probe in `depth` Invert nodes, from the inside out, so the tree has depth + 1 levels:
// Nested(2) is Invert, Invert, Probe.
std::string Nested(int depth) {
    std::string json = R"({"task": "Probe"})";
    for (int i = 0; i < depth; ++i) json = R"({"type": "Invert", "child": )" + json + "}";
    return R"({"root": )" + json + "}";
}

TEST_F(LoadTest, ATreeThatCannotBeReadIsRefusedNamingItsFileAndNode) {
    // Without this, the cases that use Aim would stop at an unknown task type and never reach
    // their parameters.
    TaskRegistry::Register<Aim>("Aim");
    struct Case {
        std::string json;
        // Gives the place first, then the reason. Places count children from zero, so root/1/0 is
        // the first child of the root's second child, while a gate's condition is found at
        // root/condition. Faults of the file as a whole have no place.
        std::string error;  // after `Refused behaviour tree "bad.json"`
    };
    // The first text is nine characters long, so its parse error falls on column 10, just past the
    // end. A misspelt "chidren" is reported as an unknown member, not as missing children. An
    // absent child list and an empty one have different messages. The last case has 65 levels, and
    // the node refused is the innermost one, 64 steps below the root.
    const Case cases[] = {
        {R"({"root": )", ": not valid JSON: parse error at line 1, column 10"},
        {"[]", ": the file must hold a JSON object"},
        {"{}", ": there is no \"root\" node"},
        {R"({"root": {"task": "Probe"}, "name": "x"})", ": unknown member \"name\""},
        {R"({"root": {"type": "Sequence", "children": [{"task": "Probe"}, {"type": "Sprint"}]}})",
         " at root/1 (Sprint): unknown node type \"Sprint\""},
        {R"({"root": {"type": "Sequence", "children": [{"task": "Probe"},
             {"type": "Selector", "children": [{"task": "Nope"}]}]}})",
         " at root/1/0 (Nope): unknown task type \"Nope\""},
        {R"({"root": {"type": "Sequence", "children": [3]}})", " at root/0: a node must be a JSON object"},
        {R"({"root": {"task": "Probe", "type": "Sequence"}})",
         " at root: a node has \"task\" or \"type\", not both"},
        {R"({"root": {"name": "Probe"}})", " at root: the node has no \"task\" or \"type\""},
        {R"({"root": {"type": "Selector", "children": []}})",
         " at root (Selector): the node has no children"},
        {R"({"root": {"type": "Parallel"}})", " at root (Parallel): the node has no \"children\""},
        {R"({"root": {"type": "Sequence", "chidren": []}})",
         " at root (Sequence): unknown member \"chidren\""},
        {R"({"root": {"type": "Sequence", "children": [{"type": "Invert"}]}})",
         " at root/0 (Invert): the node has no \"child\""},
        {R"({"root": {"type": "ConditionGate", "child": {"task": "Probe"}}})",
         " at root (ConditionGate): the node has no \"condition\""},
        {R"({"root": {"type": "ConditionGate", "condition": {"task": "Probe"}, "child": {"task": "Probe"}}})",
         " at root/condition (Probe): a gate's condition must be a condition task"},
        {R"({"root": {"type": "Repeat", "times": 0, "child": {"task": "Probe"}}})",
         " at root (Repeat): \"times\" must be a whole number of at least 1"},
        {R"({"root": {"type": "Parallel", "policy": "all", "children": [{"task": "Probe"}]}})",
         " at root (Parallel): \"policy\" must be \"firstFailure\" or \"firstSuccess\""},
        {R"({"root": {"task": "Probe", "params": {"speed": 1}}})",
         " at root (Probe): unknown parameter \"speed\""},
        {R"({"root": {"task": "Probe", "params": {"updates": 1.5}}})",
         " at root (Probe): parameter \"updates\" takes a whole number that fits an int"},
        {R"({"root": {"task": "Probe", "params": {"updates": {"var": "n"}}}})",
         " at root (Probe): parameter \"updates\" is a plain value and cannot be bound"},
        {R"({"root": {"task": "Flag", "params": {"value": {"var": ""}}}})",
         " at root (Flag): parameter \"value\": a binding is {\"var\": \"name\"}"},
        {R"({"root": {"task": "Aim", "params": {"at": [1, 2]}}})",
         " at root (Aim): parameter \"at\" takes a vector [x, y, z]"},
        {R"({"root": {"task": "Aim", "params": {"target": "Player"}}})",
         " at root (Aim): parameter \"target\" takes a blackboard binding or null"},
        {R"({"root": {"task": "Aim", "params": {"range": 1e39}}})",
         " at root (Aim): parameter \"range\" takes a number"},
        {Nested(64), " at root" + Repeated("/0", 64) + ": the tree is nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The log is emptied for each case, so the count below covers this tree alone.
        log.Clear();
        EXPECT_FALSE(BehaviourTree::Parse(c.json, "bad.json"));
        // One refusal gives one error, even for a tree with several faults. This also has to hold
        // before the first entry is read below.
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        // A substring match leaves room for whatever the JSON parser adds after the line and
        // column.
        EXPECT_THAT(log.Texts(LogLevel::Error)[0],
                    HasSubstr("Refused behaviour tree \"bad.json\"" + c.error));
    }
    // Nested(63) is 63 Inverts and a Probe, which is exactly the limit. Together with the refused
    // Nested(64) it pins the boundary from both sides.
    EXPECT_TRUE(BehaviourTree::Parse(Nested(63), "deep.json")) << "64 levels in all are still read";
}

TEST_F(LoadTest, TreesLoadFromFilesAndFromSharedAssets) {
    // This macro must name the folder that holds patrol.json.
    const std::string folder = AI_TEST_DATA;
    // Starts out false, so that the first frame wanders. Setting it to true between the frames is
    // what brings on the attack.
    board->AddVariable("near", false);
    owner->SetGraph(BehaviourTree::LoadFile(folder + "/patrol.json"));
    owner->StartTree();
    Frame();
    board->SetValue("near", true);
    Frame();
    // The attack starts and updates before the wandering task is stopped, so both are active for
    // part of the second frame.
    EXPECT_THAT(Steps(),
                ElementsAre("wander start", "wander update", "attack start", "attack update", "wander stop"));

    EXPECT_FALSE(BehaviourTree::LoadFile(folder + "/missing.json"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "Refused behaviour tree \"" + folder + "/missing.json\": the file cannot be read"));
    // A path that exists but is a folder must be refused as well, not only a missing one.
    EXPECT_FALSE(BehaviourTree::LoadFile(folder));
    // `Load` looks in the asset registry and `LoadFile` on disk, which is why the two failures
    // have different messages.
    EXPECT_FALSE(BehaviourTree::Load("ai/none.json"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Refused behaviour tree \"ai/none.json\": there is no such asset"));

    // The address is the key for loading and becomes the tree's source. The asset's own name,
    // "day", plays no part in either.
    Assets::Register("ai/day.json", std::make_shared<TextAsset>("day", R"({"root": {"task": "Probe"}})"));
    const auto day = BehaviourTree::Load("ai/day.json");
    ASSERT_TRUE(day);
    EXPECT_EQ(BehaviourTree::Load("ai/day.json"), day) << "owners that load one address share its tree";
    EXPECT_EQ(day->source(), "ai/day.json");
}

}  // namespace
