// What the nodes of a tree do, tick by tick, seen through the steps of their tasks.

#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "tests/engine/ai/TestTasks.h"

using namespace engine;
using namespace aitest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class TreeRunTest : public TreeTest {};

// Joins text that is already JSON, so Node("Sequence", {x, y}) gives {"type": "Sequence",
// "children": [x, y]} and calls can be nested. `extra` lands after the closing bracket of the list
// and must bring its own leading comma, as in `, "dynamic": true`.
std::string Node(const std::string& type, const std::vector<std::string>& children,
                 const std::string& extra = "") {
    std::string list;
    for (const auto& c : children) list += (list.empty() ? "" : ", ") + c;
    return R"({"type": ")" + type + R"(", "children": [)" + list + "]" + extra + "}";
}
// A decorator holds one "child" object where Node writes a list. `extra` follows the same leading
// comma rule.
std::string Decorator(const std::string& type, const std::string& child, const std::string& extra = "") {
    return R"({"type": ")" + type + R"(", "child": )" + child + extra + "}";
}
// The flag is written in as a constant, so this gate's condition cannot change while the tree
// runs. Patrol spells out a gate whose flag follows a variable.
std::string Gate(bool value, const std::string& child, bool dynamic = false) {
    return R"({"type": "ConditionGate", "condition": {"task": "Flag", "params": {"value": )" +
           std::string(value ? "true" : "false") + "}}, \"child\": " + child +
           (dynamic ? ", \"dynamic\": true" : "") + "}";
}
std::string Root(const std::string& node) {
    return R"({"root": )" + node + "}";
}

TEST_F(TreeRunTest, NodesRunTheirChildrenAsTheirKindSays) {
    struct Case {
        const char* what;
        std::string root;
        // Frames run before the steps are compared. Some cases run more than the tree needs, so
        // that a step after its end would show up: the repeat of 3 gets 5 frames.
        int frames;
        std::vector<std::string> events;
        bool stillRunning;
    };
    // In P, the number is how many updates the task takes before it ends by itself, and 0 ends it
    // without one; `false` makes that end a failure. Without a number it runs until something cuts
    // it off. Take "a sequence resumes at its running child": frame 1 gives a's start and stop,
    // then b's start and first update; frame 2 gives b's second update and its stop, without
    // touching a; frame 3 adds nothing.
    const Case cases[] = {
        {"a sequence stops at the first failure",
         Node("Sequence", {P("a", 0), P("b", 0, false), P("c", 0)}),
         1,
         {"a start", "a stop", "b start", "b stop"},
         false},
        {"a selector stops at the first success",
         Node("Selector", {P("a", 0, false), P("b", 0), P("c", 0)}),
         1,
         {"a start", "a stop", "b start", "b stop"},
         false},
        {"a sequence resumes at its running child",
         Node("Sequence", {P("a", 0), P("b", 2)}),
         3,
         {"a start", "a stop", "b start", "b update", "b update", "b stop"},
         false},
        {"an action gets its first update in the tick that starts it",
         P("a", 1),
         1,
         {"a start", "a update", "a stop"},
         false},
        {"a parallel fails at its first failure and cuts the others off",
         Node("Parallel", {P("a"), P("b", 1, false), P("c")}),
         1,
         {"a start", "a update", "b start", "b update", "b stop", "a stop"},
         false},
        {"a parallel with firstSuccess ends at its first success",
         Node("Parallel", {P("a"), P("b", 0)}, R"(, "policy": "firstSuccess")"),
         1,
         {"a start", "a update", "b start", "b stop", "a stop"},
         false},
        {"a parallel succeeds once all have, ticking only those still running",
         Node("Parallel", {P("a", 1), P("b", 2)}),
         3,
         {"a start", "a update", "a stop", "b start", "b update", "b update", "b stop"},
         false},
        {"invert turns a success into a failure",
         Node("Selector", {Decorator("Invert", P("a", 0)), P("b", 0)}),
         1,
         {"a start", "a stop", "b start", "b stop"},
         false},
        {"repeat runs its child once per tick, then succeeds",
         Decorator("Repeat", P("a", 0), R"(, "times": 3)"),
         5,
         {"a start", "a stop", "a start", "a stop", "a start", "a stop"},
         false},
        {"repeat without times runs for ever",
         Decorator("Repeat", P("a", 0, false)),
         2,
         {"a start", "a stop", "a start", "a stop"},
         true},
        {"a closed gate fails without running its child",
         Node("Selector", {Gate(false, P("a", 0)), P("b", 0)}),
         1,
         {"b start", "b stop"},
         false},
        {"an open gate gives its child's result",
         Node("Sequence", {Gate(true, P("a", 0, false)), P("b", 0)}),
         1,
         {"a start", "a stop"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stopping comes before clearing, so a stop step of the previous case's tree cannot end up
        // among the steps of this one.
        owner->StopTree();
        rec.Clear();
        Run(Root(c.root));
        Frames(c.frames);
        EXPECT_THAT(Steps(), ElementsAreArray(c.events));
        EXPECT_EQ(owner->isRunning(), c.stillRunning);
    }
}

// A selector that attacks while the flag "near" is set and wanders otherwise.
std::string Patrol(bool dynamicSelector, bool dynamicGate) {
    // The condition is bound to the blackboard variable "near", which lets a test flip the gate
    // between two frames without rebuilding the tree.
    const std::string gate =
        R"({"type": "ConditionGate", "dynamic": )" + std::string(dynamicGate ? "true" : "false") +
        R"(, "condition": {"task": "Flag", "params": {"value": {"var": "near"}}}, "child": )" + P("attack") +
        "}";
    return Root(Node("Selector", {gate, P("wander")}, dynamicSelector ? R"(, "dynamic": true)" : ""));
}

TEST_F(TreeRunTest, DynamicNodesLookAgainEveryTickAndCutOffWhatRuns) {
    struct Case {
        const char* what;
        bool dynamicSelector, dynamicGate;
        // The steps of a single frame each: the one after "near" turns true, and the one after it
        // turns false again.
        std::vector<std::string> whenNear, whenFarAgain;
    };
    // With a dynamic selector, the earlier child is started and updated before the running one is
    // cut off, hence "wander stop" comes last. The second and third cases differ only in the gate:
    // a plain one does not ask its condition again while its child runs, so attack goes on when
    // "near" is false, while a dynamic one fails and the selector falls through to wander.
    const Case cases[] = {
        {"a plain selector keeps its running child", false, false, {"wander update"}, {"wander update"}},
        {"a dynamic selector gives way to an earlier child that now runs",
         true,
         false,
         {"attack start", "attack update", "wander stop"},
         {"attack update"}},
        {"a dynamic gate lets go once its condition turns false",
         true,
         true,
         {"attack start", "attack update", "wander stop"},
         {"attack stop", "wander start", "wander update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owner->StopTree();
        // The variable has to be declared, since SetValue does not create one. It starts false so
        // that the first frame settles on wander.
        board->AddVariable("near", false);
        Run(Patrol(c.dynamicSelector, c.dynamicGate));
        Frame();
        // Drops wander's start and first update, leaving only what the flip causes.
        rec.Clear();
        board->SetValue("near", true);
        Frame();
        EXPECT_THAT(Steps(), ElementsAreArray(c.whenNear));
        rec.Clear();
        board->SetValue("near", false);
        Frame();
        EXPECT_THAT(Steps(), ElementsAreArray(c.whenFarAgain));
    }
}

// The flag task has already succeeded when `a` runs, but a dynamic sequence asks it again on each
// tick. It is asked before `a` is ticked, so the third frame brings `a` a stop and no third
// update.
TEST_F(TreeRunTest, DynamicSequenceFailsWhenAnEarlierConditionTurnsFalse) {
    board->AddVariable("ok", true);
    Run(Root(Node("Sequence", {R"({"task": "Flag", "params": {"value": {"var": "ok"}}})", P("a")},
                  R"(, "dynamic": true)")));
    Frames(2);
    board->SetValue("ok", false);
    Frame();
    EXPECT_THAT(Steps(), ElementsAre("a start", "a update", "a update", "a stop"));
    EXPECT_FALSE(owner->isRunning());
}

// Records its running time at each update.
class Clock : public ActionTask {
protected:
    // Scaling by 128 turns the running time into whole numbers: a frame at full speed adds 2 and
    // one at half speed adds 1. These fractions are powers of two, so they are exact and can be
    // compared as text.
    void OnUpdate() override { Record("clock", std::to_string(elapsedTime() * 128)); }
};

TEST_F(TreeRunTest, RunningTimeCountsScaledTimeAndAPauseTicksNothing) {
    // Tree data refers to a task by its registered name, so this has to come before the tree is
    // read.
    TaskRegistry::Register<Clock>("Clock");
    Time::SetTimeScale(0);
    Run(R"({"root": {"task": "Clock"}})");
    Frames(2);
    EXPECT_TRUE(rec.Events().empty()) << "a paused tree does not even start";
    Time::SetTimeScale(1);
    Frames(2);
    // The three paused frames add neither a record nor running time: the next record is 3, one
    // half-speed frame after 2.
    Time::SetTimeScale(0);
    Frames(3);
    Time::SetTimeScale(0.5f);
    Frame();
    // In 1/128 s: started at 2/64 s of scaled time.
    EXPECT_THAT(rec.Events(), ElementsAre("clock 0.000000", "clock 2.000000", "clock 3.000000"));
}

TEST_F(TreeRunTest, AnEndBetweenTicksIsSeenAtTheNextTickAndALateEndChangesNothing) {
    Run(Root(Node("Sequence", {P("a"), P("b")})));
    Frame();
    Probe& a = *Probe::Made().at("a");
    // b has not started yet, but its task object already exists along with the rest of the tree.
    Probe& b = *Probe::Made().at("b");
    rec.Clear();

    a.EndFromOutside(true);
    EXPECT_THAT(rec.Events(), ElementsAre("a stop")) << "the stop step runs at the end";
    EXPECT_EQ(a.status(), TaskStatus::Success);
    // Only this tick lets the sequence see that `a` succeeded and go on to b. Until then the stop
    // step is all that has happened.
    Frame();
    // `a` has already ended, so the contrary result is ignored. The same holds for b below, which
    // StopTree has put to rest: its status stays Resting and no second stop is recorded.
    a.EndFromOutside(false);
    owner->StopTree();
    b.EndFromOutside(true);
    EXPECT_THAT(rec.Events(), ElementsAre("a stop", "b start", "b update", "b stop"));
    EXPECT_EQ(b.status(), TaskStatus::Resting);
}

// Does `act` to its own tree or agent in its first update.
class Saboteur : public ActionTask {
public:
    std::string act;
    void DeclareParameters(TaskParameters& p) override { p.Add("act", act); }

protected:
    void OnUpdate() override {
        // Recorded before acting, so that the stop steps the act causes come after it in the list.
        Record("saboteur", act);
        BehaviourTreeOwner& o = owner();
        if (act == "stop") o.StopTree();
        if (act == "restart") o.RestartTree();
        // The lines after this one still read `act`, so the task object must outlive its own
        // update even when its tree has been replaced or its object destroyed.
        if (act == "swap") o.SetGraph(BehaviourTree::Parse(R"({"root": )" + P("other") + "}", "other.json"));
        if (act == "deactivate") agent().SetActive(false);
        if (act == "destroy") agent().scene().Destroy(agent());
        if (act == "disable") o.SetEnabled(false);
    }
    void OnStop() override { Record("saboteur", "stop"); }
};

TEST_F(TreeRunTest, ATaskMayStopSwapOrDestroyItsOwnTreeMidTick) {
    TaskRegistry::Register<Saboteur>("Saboteur");
    struct Case {
        std::string act;
        std::vector<std::string> nextFrame;
        bool running;
    };
    const Case cases[] = {
        {"stop", {}, false},
        {"restart", {"a start", "a update", "saboteur restart", "a stop", "saboteur stop"}, true},
        {"swap", {"other start", "other update"}, true},
        {"deactivate", {}, false},
        {"disable", {}, false},
        {"destroy", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.act);
        // Each case needs a fresh agent, because "destroy" and "deactivate" leave the last one
        // unusable. The fixture's pointers are set anew, since Run works on them.
        LoadScene();
        agent = &scene().CreateObject("Agent");
        owner = &agent->AddComponent<BehaviourTreeOwner>();
        // After "destroy" the plain `owner` pointer dangles. The handle turns false instead, and
        // the last check tests it before asking isRunning.
        const Handle<BehaviourTreeOwner> alive(owner);
        rec.Clear();
        // The saboteur sits between two siblings: `a` is already running and must be stopped,
        // while c would start only if the tick carried on after the act.
        Run(Root(Node("Parallel",
                      {P("a"), R"({"task": "Saboteur", "params": {"act": ")" + c.act + R"("}})", P("c")})));
        Frame();
        // The same for all six acts: whatever ends the tree, its running tasks get their stop
        // steps within that tick, in child order.
        const std::vector<std::string> firstFrame = {"a start", "a update", "saboteur " + c.act, "a stop",
                                                     "saboteur stop"};
        EXPECT_THAT(Steps(), ElementsAreArray(firstFrame)) << "c never starts: the tick ends with the tree";
        rec.Clear();
        Frame();
        EXPECT_THAT(Steps(), ElementsAreArray(c.nextFrame));
        EXPECT_EQ(alive && alive->isRunning(), c.running);
    }
}

}  // namespace
