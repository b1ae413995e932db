/*
 * Finds a variable by name, checks its type for the templated reads and writes, and traces a
 * reference back to its scene object. GetValue and SetValue both go through Find, so a missing
 * name and a wrong type end the same way: nullptr and one logged line. Type checks compare the
 * variant's index with the enum.
 */
#include "engine/ai/Blackboard.h"

#include "engine/platform/Log.h"

namespace engine {

// Each cast of a null pointer gives null, so a null `t` falls through to nullptr, as does a
// Trackable of another kind.
SceneObject* ObjectRef::ObjectOf(Trackable* t) {
    if (auto* object = dynamic_cast<SceneObject*>(t)) return object;
    if (auto* component = dynamic_cast<Component*>(t)) return &component->gameObject();
    if (auto* transform = dynamic_cast<Transform*>(t)) return &transform->gameObject();
    return nullptr;
}

const char* VariableTypeName(VariableType type) {
    switch (type) {
        case VariableType::Object:
            return "an object";
        case VariableType::Vector3:
            return "a vector";
        case VariableType::Float:
            return "a float";
        case VariableType::Int:
            return "an int";
        case VariableType::Bool:
            return "a bool";
        case VariableType::Text:
            return "a text";
    }
    return "?";
}

std::optional<VariableType> Blackboard::TypeOf(std::string_view name) const {
    auto it = variables_.find(name);
    if (it == variables_.end()) return std::nullopt;
    // Index 3 of the variant is int, and 3 is VariableType::Int; reordering one list alone would
    // break this cast.
    return static_cast<VariableType>(it->second.index());
}

const VariableValue* Blackboard::Find(std::string_view name, VariableType wanted) const {
    auto it = variables_.find(name);
    std::string problem;
    if (it == variables_.end()) {
        problem = "no variable \"" + std::string(name) + "\"";
    } else if (const auto type = static_cast<VariableType>(it->second.index()); type != wanted) {
        problem = "variable \"" + std::string(name) + "\" is " + VariableTypeName(type) + ", not " +
                  VariableTypeName(wanted);
    } else {
        // Points into the map itself: SetValue writes through it, and the type check above lets
        // callers use std::get without a throw.
        return &it->second;
    }
    // Trees read their variables every tick: one line per name is enough to find the fault.
    if (reported_.insert(std::string(name)).second)
        Log::Error("Blackboard on \"" + gameObject().name() + "\": " + problem);
    return nullptr;
}

}  // namespace engine
