// The owner component: tree swaps, the once-only initialisation, and the tree's life with its object.

#include <string>

#include "tests/engine/ai/TestTasks.h"

using namespace engine;
using namespace aitest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class OwnerTest : public TreeTest {};

// Wraps a single node as a whole tree: the reader accepts no other top-level member than "root".
std::string Root(const std::string& node) {
    return R"({"root": )" + node + "}";
}

TEST_F(OwnerTest, SwapsKeepOneRunPerTreeWhoseTasksAreInitialisedOnce) {
    auto day = Tree(Root(P("day")), "day.json");
    auto night = Tree(Root(P("night")), "night.json");
    owner->SetGraph(day);
    EXPECT_THAT(rec.Events(), IsEmpty()) << "a tree is set up when it first starts";
    owner->StartTree();
    EXPECT_THAT(rec.Events(), ElementsAre("day init")) << "before its first tick";
    Frame();
    // Kept so that the last check can show by address that the swaps did not build a new task.
    Probe* dayTask = Probe::Made().at("day");

    // As the day/night swap does it: stop, set the other tree, restart.
    rec.Clear();
    // Stopping first means that setting the other tree only stores it. Its tasks are initialised
    // by the restart, which is why "night init" comes after "day stop".
    owner->StopTree();
    owner->SetGraph(night);
    owner->RestartTree();
    Frame();
    EXPECT_THAT(rec.Events(), ElementsAre("day stop", "night init", "night start", "night update"));

    rec.Clear();
    // Neither tree logs "init" again from here on, because both were initialised at their first
    // start.
    owner->SetGraph(day);  // a running owner swaps at once
    Frame();
    owner->SetGraph(night);
    Frame();
    EXPECT_THAT(rec.Events(), ElementsAre("night stop", "day start", "day update", "day stop", "night start",
                                          "night update"))
        << "each swap back starts a fresh run of the same task objects";
    EXPECT_EQ(Probe::Made().at("day"), dayTask);
}

TEST_F(OwnerTest, ARepeatingTreeStartsAgainAtTheNextTick) {
    owner->repeat = true;
    // With 0 updates the task starts and stops within one tick. Three frames giving three pairs
    // shows that the repeat waits for the next tick and does not loop inside one.
    Run(Root(P("a", 0)));
    Frames(3);
    EXPECT_THAT(Steps(), ElementsAre("a start", "a stop", "a start", "a stop", "a start", "a stop"));
    EXPECT_TRUE(owner->isRunning());
}

TEST_F(OwnerTest, DeactivationAndDestructionStopTheTreeOnceAndNothingRestartsItUnasked) {
    Run(Root(P("a")));
    Frame();
    rec.Clear();
    agent->SetActive(false);
    Frame();
    // This request is ignored and not remembered: making the object active again below does not
    // start the tree.
    owner->StartTree();
    EXPECT_FALSE(owner->isRunning()) << "an inactive owner does not start";
    agent->SetActive(true);
    Frame();
    EXPECT_THAT(Steps(), ElementsAre("a stop"));

    owner->StartTree();
    Frame();
    scene().Destroy(*agent);
    // The second frame would show a second stop if destruction reported it twice. The log was not
    // cleared, so the first "a stop" in the list is the one from deactivation.
    Frames(2);
    EXPECT_THAT(Steps(), ElementsAre("a stop", "a start", "a update", "a stop"));
}

TEST_F(OwnerTest, ARefusedTreeLeavesTheOwnerWithTheTreeItHas) {
    // No tree has been set yet, so this only logs a warning.
    owner->StartTree();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "BehaviourTreeOwner on \"Agent\": there is no tree to start"));

    Run(Root(P("day")));
    auto night =
        BehaviourTree::Parse(Root(R"({"type": "Sequence", "children": [{"task": "Nope"}]})"), "night.json");
    ASSERT_FALSE(night);
    // A refused parse gives an empty tree. Setting it must not disturb the current run, so the
    // frame below carries on with "day" and no stop is recorded.
    owner->SetGraph(night);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "keeps \"test.json\""));
    Frame();
    EXPECT_THAT(Steps(), ElementsAre("day start", "day update"));
    EXPECT_TRUE(owner->isRunning());
}

// Cannot find what it needs.
class Broken : public ActionTask {
protected:
    // A non-empty text reports a failure and becomes the reason in the logged error.
    std::string OnInit() override { return "no target"; }
    // Recorded only so that a start after the failed initialisation would show up in the steps.
    void OnStart() override { Record("broken", "start"); }
};

TEST_F(OwnerTest, ATaskThatCannotInitialiseIsNamedAndFails) {
    TaskRegistry::Register<Broken>("Broken");
    Run(Root(R"({"type": "Selector", "children": [{"task": "Broken"}, )" + P("b", 0) + "]}"));
    // Checked before any frame, as the tasks are initialised when the tree starts. The selector
    // then treats the broken task as failed and goes on to "b".
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "Behaviour tree \"test.json\" at root/0 (Broken) on \"Agent\": no target; the task fails"));
    Frames(2);
    EXPECT_THAT(Steps(), ElementsAre("b start", "b stop"));
}

TEST_F(OwnerTest, ACopyHasTheTreeButARunAndABlackboardOfItsOwn) {
    // A child of the agent, so copying the agent copies it too and the blackboard reference has a
    // counterpart to point to.
    SceneObject& eye = scene().CreateObject("Eye", &agent->transform());
    board->AddVariable("eye", &eye);
    owner->SetGraph(Tree(Root(P("a"))));
    owner->StartTree();
    Frame();

    // Copied while the original is running: the copy shares the tree but not the run, so it has to
    // be started itself.
    SceneObject& copy = scene().Instantiate(*agent);
    auto* copyOwner = copy.GetComponent<BehaviourTreeOwner>();
    ASSERT_NE(copyOwner, nullptr);
    EXPECT_EQ(copyOwner->graph(), owner->graph());
    EXPECT_FALSE(copyOwner->isRunning());
    EXPECT_EQ(copy.GetComponent<Blackboard>()->GetValue<SceneObject*>("eye"),
              &copy.transform().GetChild(0)->gameObject())
        << "a reference into the original points into the copy";

    rec.Clear();
    copyOwner->StartTree();
    Frame();
    // Both runs log under the name "a". The init comes from starting the copy, which has task
    // objects of its own; then the original updates, and the copy starts and updates.
    EXPECT_THAT(rec.Events(), ElementsAre("a init", "a update", "a start", "a update"));
}

}  // namespace
