#pragma once
// The blackboard: named, typed variables that belong to the owner of a behaviour tree (a component on
// the owner's object). Variables are declared with AddVariable, usually by the scene builder. Reading
// or writing a variable that is not declared, or as another type, is a fault: it is logged once per
// blackboard and name, a read gives the type's neutral value (false, 0, empty) and a write changes
// nothing. Types are strict: an int variable is not read as a float. Main thread only.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

namespace engine {

// A reference to any scene object, transform or component; reads empty once it is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(Trackable* object) : handle_(object) {}

    Trackable* Get() const { return handle_.Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }

    // The referenced thing as a T: itself when it is one; otherwise, through the scene object it is
    // or sits on, that object (T = SceneObject), its transform (T = Transform) or its first component
    // of type T. nullptr when empty or when there is no such T.
    template <class T>
    T* As() const;

private:
    // The scene object that `t` is, or whose component or transform it is.
    static SceneObject* ObjectOf(Trackable* t);

    Handle<Trackable> handle_;
};

// The order matches the alternatives of VariableValue.
enum class VariableType { Object, Vector3, Float, Int, Bool, Text };

using VariableValue = std::variant<ObjectRef, Vector3, float, int, bool, std::string>;

// "an object", "a vector", "a float", "an int", "a bool", "a text": for log lines.
const char* VariableTypeName(VariableType type);

// How a C++ type maps to a variable: bool, int, float, Vector3, std::string, and pointers to objects
// (SceneObject, Transform, any component or other Trackable) which are stored as ObjectRef.
template <class T>
struct VariableTraits;

template <class T, VariableType K>
struct PlainVariableTraits {
    static constexpr VariableType type = K;
    using Stored = T;
    static T Read(const Stored& s) { return s; }
    static Stored Write(const T& v) { return v; }
};
template <>
struct VariableTraits<bool> : PlainVariableTraits<bool, VariableType::Bool> {};
template <>
struct VariableTraits<int> : PlainVariableTraits<int, VariableType::Int> {};
template <>
struct VariableTraits<float> : PlainVariableTraits<float, VariableType::Float> {};
template <>
struct VariableTraits<Vector3> : PlainVariableTraits<Vector3, VariableType::Vector3> {};
template <>
struct VariableTraits<std::string> : PlainVariableTraits<std::string, VariableType::Text> {};
template <class U>
requires std::is_base_of_v<Trackable, U>
struct VariableTraits<U*> {
    static constexpr VariableType type = VariableType::Object;
    using Stored = ObjectRef;
    static U* Read(const Stored& s) { return s.template As<U>(); }
    static Stored Write(U* v) { return ObjectRef(static_cast<Trackable*>(v)); }
};

template <class T>
concept VariableKind = requires {
    VariableTraits<T>::type;
};

class Blackboard final : public Component {
public:
    Blackboard() = default;

    // Declares a variable with its type and first value; a variable of that name is replaced.
    template <VariableKind T>
    void AddVariable(std::string name, T value) {
        variables_.insert_or_assign(std::move(name), VariableValue(VariableTraits<T>::Write(value)));
    }
    void AddVariable(std::string name, const char* text) { AddVariable(std::move(name), std::string(text)); }
    void AddVariable(std::string name, std::nullptr_t) { AddVariable<Trackable*>(std::move(name), nullptr); }

    bool Has(std::string_view name) const { return variables_.find(name) != variables_.end(); }
    std::optional<VariableType> TypeOf(std::string_view name) const;

    template <VariableKind T>
    T GetValue(std::string_view name) const {
        using Traits = VariableTraits<T>;
        const VariableValue* v = Find(name, Traits::type);
        return v ? Traits::Read(std::get<typename Traits::Stored>(*v)) : T{};
    }
    // False (and logged) when the variable is missing or of another type.
    template <VariableKind T>
    bool SetValue(std::string_view name, const T& value) {
        using Traits = VariableTraits<T>;
        VariableValue* v = const_cast<VariableValue*>(Find(name, Traits::type));
        if (!v) return false;
        *v = Traits::Write(value);
        return true;
    }
    bool SetValue(std::string_view name, const char* text) { return SetValue(name, std::string(text)); }
    bool SetValue(std::string_view name, std::nullptr_t) { return SetValue<Trackable*>(name, nullptr); }

private:
    // The variable, or nullptr after logging why not.
    const VariableValue* Find(std::string_view name, VariableType wanted) const;

    std::map<std::string, VariableValue, std::less<>> variables_;
    mutable RunTime<std::set<std::string, std::less<>>> reported_;
};

template <class T>
T* ObjectRef::As() const {
    Trackable* t = Get();
    if (!t) return nullptr;
    if (auto* exact = dynamic_cast<T*>(t)) return exact;
    SceneObject* object = ObjectOf(t);
    if (!object) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
        return object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &object->transform();
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return object->GetComponent<T>();
    } else {
        return nullptr;
    }
}

}  // namespace engine
