#pragma once
// Task types for the behaviour-tree tests, and a fixture with one agent (a blackboard and an owner).
// The tasks record what happens to them as "<name> <step>" lines in the fixture's recorder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeOwner.h"
#include "tests/support/TestWorld.h"

namespace aitest {

using namespace engine;

inline testsupport::Recorder*& Records() {
    static testsupport::Recorder* records = nullptr;
    return records;
}
inline void Record(const std::string& name, std::string_view step) {
    if (Records()) Records()->Add(name + " " + std::string(step));
}

// An action that ends after `updates` updates (0: in its start; -1: never) with `succeed`.
class Probe : public ActionTask {
public:
    std::string name = "probe";
    int updates = -1;
    bool succeed = true;
    int done = 0;

    void DeclareParameters(TaskParameters& p) override {
        p.Add("name", name);
        p.Add("updates", updates);
        p.Add("succeed", succeed);
    }
    // Ends the action as a routine or callback would, between ticks.
    void EndFromOutside(bool success) { EndAction(success); }

    // The probes initialised in this test, by name (the last one of a name).
    static std::map<std::string, Probe*>& Made() {
        static std::map<std::string, Probe*> made;
        return made;
    }

protected:
    std::string OnInit() override {
        Record(name, "init");
        Made()[name] = this;
        return {};
    }
    void OnStart() override {
        Record(name, "start");
        done = 0;
        if (updates == 0) EndAction(succeed);
    }
    void OnUpdate() override {
        Record(name, "update");
        if (updates > 0 && ++done >= updates) EndAction(succeed);
    }
    void OnStop() override { Record(name, "stop"); }
};

// A condition whose answer is its tree parameter `value`.
class Flag : public ConditionTask {
public:
    TreeParameter<bool> value = false;
    void DeclareParameters(TaskParameters& p) override { p.Add("value", value); }

protected:
    bool OnCheck() override { return value.value(); }
};

// Fixture: a live scene with one agent carrying a blackboard and a behaviour-tree owner that runs its
// tree once (repeat off) unless a test says otherwise.
class TreeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        Records() = &rec;
        Probe::Made().clear();
        TaskRegistry::Register<Probe>("Probe");
        TaskRegistry::Register<Flag>("Flag");
        LoadScene();
        agent = &scene().CreateObject("Agent");
        board = &agent->AddComponent<Blackboard>();
        owner = &agent->AddComponent<BehaviourTreeOwner>();
        owner->repeat = false;
    }
    void TearDown() override { Records() = nullptr; }

    // The recorded steps without the initialisations.
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const std::string& e : rec.Events())
            if (!e.ends_with(" init")) steps.push_back(e);
        return steps;
    }

    static std::shared_ptr<const BehaviourTree> Tree(std::string_view json,
                                                     std::string source = "test.json") {
        auto tree = BehaviourTree::Parse(json, std::move(source));
        EXPECT_TRUE(tree) << json;
        return tree;
    }
    void Run(std::string_view json) {
        owner->SetGraph(Tree(json));
        owner->StartTree();
    }

    SceneObject* agent = nullptr;
    Blackboard* board = nullptr;
    BehaviourTreeOwner* owner = nullptr;
};

// A Probe leaf as tree data.
inline std::string P(const std::string& name, int updates = -1, bool succeed = true) {
    return R"({"task": "Probe", "params": {"name": ")" + name + R"(", "updates": )" +
           std::to_string(updates) + R"(, "succeed": )" + (succeed ? "true" : "false") + "}}";
}

}  // namespace aitest
