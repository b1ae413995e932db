#pragma once
// The leaves of behaviour trees: action tasks and condition tasks, written by the game and registered
// by type name. Each owner that runs a tree has its own task objects, made from the registered
// factory when the owner first starts that tree; each object is initialised once (OnInit), before its
// tree's first tick, and lives as long as the owner.
//
// An action starts (OnStart), then gets OnUpdate once per tick while it runs, the first one in the
// tick that started it. It ends when it calls EndAction, from a step or later (a routine, a callback);
// its OnStop runs then, and also when the tree interrupts it, once per run either way. The tree sees
// an end that happened between ticks at its next tick. A condition answers OnCheck each time the tree
// asks. Both reach their owner's object (agent) and blackboard. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ai/TreeParameter.h"

namespace engine {

class BehaviourTreeOwner;

namespace detail {
class TreeRun;
}

// Resting: not running (before its first start, or after its end has been seen by the tree).
enum class TaskStatus : std::uint8_t { Resting, Running, Success, Failure };

// The parameters a task type declares, by name, so tree data can set them. Tree parameters take a
// constant or a blackboard binding; plain fields (bool, int, float, Vector3, std::string, enums as
// their integer values) take constants only. Unset parameters keep the task's defaults.
class TaskParameters {
public:
    struct Entry {
        std::string name;
        VariableType type;
        bool tree;  // a TreeParameter, which may be bound
        // Sets the parameter from a constant of `type`, or binds it to a variable of `blackboard`.
        std::function<void(const VariableValue& constant, const std::string& variable,
                           Blackboard* blackboard)>
            apply;
    };

    template <VariableKind T>
    void Add(std::string name, TreeParameter<T>& parameter) {
        using Stored = typename VariableTraits<T>::Stored;
        entries_.push_back(
            {std::move(name), VariableTraits<T>::type, true,
             [&parameter](const VariableValue& constant, const std::string& variable, Blackboard* bb) {
                 if (!variable.empty()) {
                     parameter.Bind(variable, bb);
                 } else {
                     parameter.Bind({}, nullptr);
                     parameter.SetValue(VariableTraits<T>::Read(std::get<Stored>(constant)));
                 }
             }});
    }
    template <class T>
    requires(VariableKind<T> && !std::is_pointer_v<T>) void Add(std::string name, T& field) {
        entries_.push_back({std::move(name), VariableTraits<T>::type, false,
                            [&field](const VariableValue& constant, const std::string&, Blackboard*) {
                                field = std::get<T>(constant);
                            }});
    }
    template <class E>
    requires std::is_enum_v<E>
    void Add(std::string name, E& field) {
        entries_.push_back({std::move(name), VariableType::Int, false,
                            [&field](const VariableValue& constant, const std::string&, Blackboard*) {
                                field = static_cast<E>(std::get<int>(constant));
                            }});
    }

    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* Find(std::string_view name) const;

private:
    std::vector<Entry> entries_;
};

class Task : public Trackable {
public:
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() override = default;

    // Lists the parameters that tree data may set. Called on every new task object.
    virtual void DeclareParameters(TaskParameters&) {}
    // The task's text for tools and log lines; by default its registered type name.
    virtual std::string Label() const { return typeName_; }

    const std::string& typeName() const { return typeName_; }
    BehaviourTreeOwner& owner() const { return *owner_; }
    // The owner's object.
    SceneObject& agent() const;
    // The owner's blackboard; nullptr when its object has none.
    Blackboard* blackboard() const;

protected:
    Task() = default;
    // Runs once per task object, before its tree's first tick. A non-empty text is a fault: it is
    // logged with the tree's file and the node's path, and the task fails whenever the tree runs it.
    virtual std::string OnInit() { return {}; }

private:
    friend class detail::TreeRun;
    BehaviourTreeOwner* owner_ = nullptr;
    std::string typeName_;
    bool initFailed_ = false;
};

class ActionTask : public Task {
public:
    TaskStatus status() const { return status_; }
    bool isRunning() const { return status_ == TaskStatus::Running; }
    // Seconds of scaled time since the action last started; 0 before its first start.
    float elapsedTime() const;

protected:
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnStop() {}
    // Ends the running action with success or failure and runs OnStop at once. Nothing when the
    // action does not run (it has ended, or the tree interrupted it).
    void EndAction(bool success = true);

private:
    friend class detail::TreeRun;
    TaskStatus status_ = TaskStatus::Resting;
    bool started_ = false;
    double startTime_ = 0;
};

class ConditionTask : public Task {
protected:
    virtual bool OnCheck() = 0;

private:
    friend class detail::TreeRun;
};

// Task types by name: the names that tree data uses. Registering a name again replaces its factory
// for trees loaded from then on; loaded trees keep the factory they were read with.
namespace TaskRegistry {
using Factory = std::function<std::unique_ptr<Task>()>;

void Register(std::string name, Factory factory);
template <class T>
requires std::is_base_of_v<Task, T>
void Register(std::string name) {
    Register(std::move(name), [] { return std::unique_ptr<Task>(std::make_unique<T>()); });
}
// The factory registered under `name`, or nullptr.
const Factory* Find(std::string_view name);
}  // namespace TaskRegistry

}  // namespace engine
