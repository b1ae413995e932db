#pragma once
// The texts of tree parameters in the tasks' labels: a bound parameter shows its variable as
// "$name", a constant its value (numbers in their shortest form, bools as True or False, vectors as
// (x, y, z), objects by their object's name or None).

#include <string>

#include <fmt/format.h>

#include "engine/ai/TreeParameter.h"
#include "engine/scene/Scene.h"

namespace game {

inline std::string ValueText(float v) {
    return fmt::format("{}", v);
}
inline std::string ValueText(int v) {
    return std::to_string(v);
}
inline std::string ValueText(bool v) {
    return v ? "True" : "False";
}
inline std::string ValueText(const std::string& v) {
    return v;
}
inline std::string ValueText(engine::Vector3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}
inline std::string ValueText(const engine::Trackable* object) {
    const engine::SceneObject* o =
        engine::ObjectRef(const_cast<engine::Trackable*>(object)).As<engine::SceneObject>();
    return o ? o->name() : "None";
}

template <class T>
std::string DisplayText(const engine::TreeParameter<T>& p) {
    if (p.isBound()) return "$" + p.variableName();
    return ValueText(p.value());
}

}  // namespace game
