// Blackboard variables and the task parameters that tree data fixes or binds to them.

#include <string>

#include "engine/render/MeshRenderer.h"
#include "tests/engine/ai/TestTasks.h"

using namespace engine;
using namespace aitest;

namespace {

class BlackboardTest : public TreeTest {};

// A wrong type or an unknown name yields the type's neutral value, such as 0 or false, and changes
// nothing on the board. Repeating the same fault adds no further log line.
TEST_F(BlackboardTest, VariablesAreStrictlyTypedAndAFaultIsLoggedOnceWithANeutralValue) {
    board->AddVariable("speed", 2.5f);
    board->AddVariable("count", 3);
    board->AddVariable("state", "Idle");
    board->AddVariable("home", Vector3{1, 2, 3});
    EXPECT_TRUE(board->SetValue("speed", 4.0f));
    EXPECT_EQ(board->GetValue<float>("speed"), 4.0f);
    EXPECT_EQ(board->GetValue<std::string>("state"), "Idle");
    EXPECT_EQ(board->GetValue<Vector3>("home"), (Vector3{1, 2, 3}));

    EXPECT_EQ(board->GetValue<float>("count"), 0.0f) << "an int is not read as a float";
    EXPECT_EQ(board->GetValue<float>("count"), 0.0f);
    // The refused write leaves the int at 3, as the next line checks; it is neither rounded nor
    // retyped.
    EXPECT_FALSE(board->SetValue("count", 1.5f));
    EXPECT_EQ(board->GetValue<int>("count"), 3);
    EXPECT_FALSE(board->GetValue<bool>("selfActor"));
    EXPECT_FALSE(board->SetValue("selfActor", nullptr)) << "a write does not declare a variable";
    EXPECT_FALSE(board->Has("selfActor"));

    // Two reads and one write made this same fault, yet one line is logged. For "selfActor" a
    // failed read and a failed write also share one.
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Blackboard on \"Agent\": variable \"count\" is an int, not a float"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Blackboard on \"Agent\": no variable \"selfActor\""), 1u);
}

TEST_F(BlackboardTest, AnObjectVariableReadsAlongItsObjectAndEmptyOnceItIsDestroyed) {
    SceneObject& enemy = scene().CreateObject("Enemy");
    auto& renderer = enemy.AddComponent<MeshRenderer>();
    // Stored as a Transform, but what counts is the object it belongs to: the reads below get the
    // object itself or another of its components from the same variable.
    board->AddVariable("target", &enemy.transform());
    EXPECT_EQ(board->GetValue<SceneObject*>("target"), &enemy);
    EXPECT_EQ(board->GetValue<MeshRenderer*>("target"), &renderer);
    EXPECT_EQ(board->GetValue<BehaviourTreeOwner*>("target"), nullptr) << "no such component there";
    // A component of another class is accepted, since all of these share the one type Object.
    EXPECT_TRUE(board->SetValue("target", &renderer));
    EXPECT_EQ(board->GetValue<Transform*>("target"), &enemy.transform());

    scene().Destroy(enemy);
    EXPECT_EQ(board->GetValue<Transform*>("target"), nullptr);
    // Losing its object empties the variable but does not remove it or change its type.
    EXPECT_EQ(board->TypeOf("target"), VariableType::Object);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Blackboard")) << "an empty object variable is no fault";
}

// Tree data gives an enum as its number, so "mode": 2 below means Fly.
enum class Mode { Walk, Run, Fly };

// One parameter of every kind; the last object made is kept for the test to read.
class Params : public ActionTask {
public:
    TreeParameter<float> speed = 1;
    TreeParameter<int> layer;
    TreeParameter<bool> armed;
    TreeParameter<std::string> state;
    TreeParameter<Vector3> point;
    TreeParameter<Transform*> target;
    // Plain fields take constants from the tree data. The TreeParameter fields above can also be
    // bound to a variable with {"var": name}.
    float plainFloat = 0;
    std::string plainText;
    Vector3 plainVector;
    Mode mode = Mode::Walk;

    // Returns a reference so that OnInit can assign through it. The pointer owns nothing and moves
    // on whenever another Params is initialised.
    static Params*& Last() {
        static Params* last = nullptr;
        return last;
    }
    // These names are the keys looked up in the "params" object of the tree data.
    void DeclareParameters(TaskParameters& p) override {
        p.Add("speed", speed);
        p.Add("layer", layer);
        p.Add("armed", armed);
        p.Add("state", state);
        p.Add("point", point);
        p.Add("target", target);
        p.Add("plainFloat", plainFloat);
        p.Add("plainText", plainText);
        p.Add("plainVector", plainVector);
        p.Add("mode", mode);
    }

protected:
    std::string OnInit() override {
        Last() = this;
        return {};
    }
};

TEST_F(BlackboardTest, ParametersTakeConstantsOrFollowTheirVariables) {
    TaskRegistry::Register<Params>("Params");
    SceneObject& player = scene().CreateObject("Player");
    board->AddVariable("player", &player);
    board->AddVariable("run", 6.0f);
    const auto tree = Tree(R"({"root": {"task": "Params", "params": {
        "speed": {"var": "run"}, "layer": 2, "armed": true, "state": "Attack", "point": [1, 2.5, -3],
        "target": {"var": "player"},
        "plainFloat": 7, "plainText": "x", "plainVector": [0, 1, 0], "mode": 2}}})");
    owner->SetGraph(tree);
    owner->StartTree();
    // Taken now, because Last() will point to the other owner's task once that tree starts.
    Params& p = *Params::Last();
    EXPECT_EQ(p.speed.value(), 6.0f);
    EXPECT_EQ(p.layer.value(), 2);
    EXPECT_TRUE(p.armed.value());
    EXPECT_EQ(p.state.value(), "Attack");
    EXPECT_EQ(p.point.value(), (Vector3{1, 2.5f, -3}));
    // The variable holds a SceneObject while the parameter asks for a Transform; it resolves as a
    // direct blackboard read would.
    EXPECT_EQ(p.target.value(), &player.transform());
    EXPECT_EQ(p.plainFloat, 7.0f) << "a whole number sets a float";
    EXPECT_EQ(p.plainText, "x");
    EXPECT_EQ(p.plainVector, (Vector3{0, 1, 0}));
    EXPECT_EQ(p.mode, Mode::Fly);

    board->SetValue("run", 8.0f);
    EXPECT_EQ(p.speed.value(), 8.0f) << "a bound parameter reads the variable's current value";
    p.speed.SetValue(9);
    EXPECT_EQ(board->GetValue<float>("run"), 9.0f) << "and writes the variable";

    // Another owner of the same tree has task objects of its own, so constants are its own too.
    SceneObject& other = scene().CreateObject("Other");
    auto& otherOwner = other.AddComponent<BehaviourTreeOwner>();
    otherOwner.SetGraph(tree);
    otherOwner.StartTree();
    Params& q = *Params::Last();
    ASSERT_NE(&q, &p);
    // Sets q's own constant. The 2 that p read from the same tree data must stay.
    q.layer.SetValue(5);
    EXPECT_EQ(p.layer.value(), 2);
    // The result is the neutral 0, not the 1 that `speed` is declared with: a binding that cannot
    // be resolved does not fall back to the field's default.
    EXPECT_EQ(q.speed.value(), 0.0f) << "bound, but its object has no blackboard";
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Behaviour tree \"test.json\" on \"Other\" binds blackboard variables, "
                             "but the object has no blackboard"));
}

}  // namespace
