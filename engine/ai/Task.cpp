/*
 * Gives tasks their owner's object and blackboard, times and ends an action's run, and keeps the
 * table of task factories by type name.
 */
#include "engine/ai/Task.h"

#include <map>

#include "engine/ai/BehaviourTreeOwner.h"
#include "engine/time/Time.h"

namespace engine {

const TaskParameters::Entry* TaskParameters::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

SceneObject& Task::agent() const {
    return owner_->gameObject();
}

Blackboard* Task::blackboard() const {
    return owner_->blackboard();
}

float ActionTask::elapsedTime() const {
    return started_ ? static_cast<float>(Time::time() - startTime_) : 0.0f;
}

void ActionTask::EndAction(bool success) {
    if (status_ != TaskStatus::Running) return;
    // Set before OnStop, so an EndAction called from inside OnStop returns at the first test and
    // OnStop is not run again.
    status_ = success ? TaskStatus::Success : TaskStatus::Failure;
    OnStop();
}

namespace TaskRegistry {
namespace {
// Never destroyed: trees loaded by static objects may still look names up at exit.
std::map<std::string, Factory, std::less<>>& Factories() {
    static auto* all = new std::map<std::string, Factory, std::less<>>;
    return *all;
}
}  // namespace

void Register(std::string name, Factory factory) {
    Factories().insert_or_assign(std::move(name), std::move(factory));
}

const Factory* Find(std::string_view name) {
    auto& all = Factories();
    auto it = all.find(name);
    // An empty factory counts as none. Registering the name again assigns in place, so a pointer
    // handed out earlier then calls the new factory.
    return it == all.end() || !it->second ? nullptr : &it->second;
}
}  // namespace TaskRegistry

}  // namespace engine
