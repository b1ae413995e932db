#pragma once
// The Java bridge. No Java runs on this platform: a "Java class" is a plugin class written in C++ and
// registered here under its Java class name. Callers use it as they would use Java: create an object
// of a named class, call static methods of a class with arguments and a result, read static fields.
//
// Every failure (unknown class, method or field, an argument or result of the wrong type, an
// exception thrown by the plugin) throws JavaException to the caller. Main thread only.
//
// The engine's own activity holder class (JavaBridge::kActivityHolderClass) is always registered;
// its static object field "currentActivity" is the running activity.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
struct JavaInstance {
    std::string className;
    std::shared_ptr<void> native;  // the plugin's own state of this object (may be empty)
};
}  // namespace detail

// A reference to a Java object; null when default-made. Copies refer to the same object.
class JavaObject {
public:
    JavaObject() = default;

    // Creates an object of `className` through its registered constructor.
    template <class... A>
    static JavaObject New(std::string_view className, A&&... args);

    bool IsNull() const { return !ref_; }
    // Empty for a null reference.
    const std::string& ClassName() const;

    // Calls a static method of this object's class. R is void, bool, std::int32_t, std::int64_t,
    // float, double, std::string or JavaObject, and must match what the method returns.
    template <class R = void, class... A>
    R CallStatic(std::string_view method, A&&... args) const;

    // The plugin's state of this object, or nullptr. For plugin code, which knows the type.
    template <class T>
    T* Native() const {
        return ref_ ? static_cast<T*>(ref_->native.get()) : nullptr;
    }

    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.ref_ == b.ref_; }

    // Plugin code: wraps new native state in a reference of `className`.
    static JavaObject Wrap(std::string className, std::shared_ptr<void> native);

private:
    std::shared_ptr<detail::JavaInstance> ref_;
};

// A value passed to or returned by a Java call; monostate is "no value" (a void method).
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaObject>;
using JavaArgs = std::span<const JavaValue>;

// What a plugin registers for one class.
struct JavaClassDefinition {
    // Makes the native state of a new object from the constructor's arguments. Without one, the class
    // cannot be created (static use only). May throw to refuse the arguments.
    std::function<std::shared_ptr<void>(JavaArgs)> constructor;
    std::map<std::string, std::function<JavaValue(JavaArgs)>, std::less<>> staticMethods;
    std::map<std::string, std::function<JavaValue()>, std::less<>> staticFields;
};

namespace JavaBridge {
inline constexpr std::string_view kActivityHolderClass = "engine.platform.ActivityHolder";
inline constexpr std::string_view kActivityClass = "engine.platform.Activity";

// Registers (or replaces) a plugin class under its Java class name.
void RegisterClass(std::string className, JavaClassDefinition definition);
void UnregisterClass(std::string_view className);
bool HasClass(std::string_view className);

JavaObject NewObject(std::string_view className, std::vector<JavaValue> args);
JavaValue CallStatic(std::string_view className, std::string_view method, std::vector<JavaValue> args);
JavaValue GetStatic(std::string_view className, std::string_view field);

// Class handles opened by JavaClass and not yet released.
int OpenClassHandles();

// Drops every plugin class but the engine's activity holder (tests). The activity stays the same.
void Reset();

// Name of the type a value holds, for error messages ("int", "float", "object"...).
std::string_view TypeName(const JavaValue& value);
}  // namespace JavaBridge

// For plugin code: argument `index` of a call as T; throws JavaException when it is missing or of
// another type. `what` names the call in the message.
template <class T>
const T& JavaArg(JavaArgs args, std::size_t index, std::string_view what) {
    if (index >= args.size())
        throw JavaException(std::string(what) + ": argument " + std::to_string(index) + " is missing");
    if (const T* v = std::get_if<T>(&args[index])) return *v;
    throw JavaException(std::string(what) + ": argument " + std::to_string(index) + " is a " +
                        std::string(JavaBridge::TypeName(args[index])) + " of the wrong type");
}

// An open handle on a Java class; released by Dispose or at the end of its scope, whichever first.
class JavaClass {
public:
    // Throws JavaException when no class of that name is registered.
    explicit JavaClass(std::string className);
    ~JavaClass() { Dispose(); }
    JavaClass(const JavaClass&) = delete;
    JavaClass& operator=(const JavaClass&) = delete;

    const std::string& ClassName() const { return name_; }
    void Dispose();

    // Same result types as JavaObject::CallStatic. Throws when the handle was disposed.
    template <class R = void, class... A>
    R CallStatic(std::string_view method, A&&... args) const;
    template <class R>
    R GetStatic(std::string_view field) const;

private:
    void CheckOpen() const;

    std::string name_;
    bool open_ = false;
};

// ---- templates ----

namespace detail {
inline JavaValue ToJava(bool v) {
    return v;
}
inline JavaValue ToJava(std::int32_t v) {
    return v;
}
inline JavaValue ToJava(std::int64_t v) {
    return v;
}
inline JavaValue ToJava(float v) {
    return v;
}
inline JavaValue ToJava(double v) {
    return v;
}
inline JavaValue ToJava(std::string_view v) {
    return std::string(v);
}
inline JavaValue ToJava(const char* v) {
    return std::string(v);
}
inline JavaValue ToJava(const std::string& v) {
    return v;
}
inline JavaValue ToJava(const JavaObject& v) {
    return v;
}
inline JavaValue ToJava(const JavaValue& v) {
    return v;
}

template <class... A>
std::vector<JavaValue> ToJavaArgs(A&&... args) {
    std::vector<JavaValue> out;
    out.reserve(sizeof...(A));
    (out.push_back(ToJava(std::forward<A>(args))), ...);
    return out;
}

[[noreturn]] void ThrowWrongResult(std::string_view className, std::string_view member, const JavaValue& got,
                                   std::string_view expected);

template <class R>
R FromJava(JavaValue value, std::string_view className, std::string_view member) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else {
        if (R* v = std::get_if<R>(&value)) return std::move(*v);
        ThrowWrongResult(className, member, value, JavaBridge::TypeName(JavaValue(R{})));
    }
}
}  // namespace detail

template <class... A>
JavaObject JavaObject::New(std::string_view className, A&&... args) {
    return JavaBridge::NewObject(className, detail::ToJavaArgs(std::forward<A>(args)...));
}

template <class R, class... A>
R JavaObject::CallStatic(std::string_view method, A&&... args) const {
    if (!ref_) throw JavaException("static call \"" + std::string(method) + "\" on a null object");
    return detail::FromJava<R>(
        JavaBridge::CallStatic(ref_->className, method, detail::ToJavaArgs(std::forward<A>(args)...)),
        ref_->className, method);
}

template <class R, class... A>
R JavaClass::CallStatic(std::string_view method, A&&... args) const {
    CheckOpen();
    return detail::FromJava<R>(
        JavaBridge::CallStatic(name_, method, detail::ToJavaArgs(std::forward<A>(args)...)), name_, method);
}

template <class R>
R JavaClass::GetStatic(std::string_view field) const {
    CheckOpen();
    return detail::FromJava<R>(JavaBridge::GetStatic(name_, field), name_, field);
}

}  // namespace engine
