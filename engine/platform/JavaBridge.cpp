/*
 * Looks up plugin classes by name in one process-wide table and runs their constructors, static
 * methods and static field getters. A call goes through Find to the definition and then through
 * Guard, which turns whatever the plugin throws into JavaException; the header's templates convert
 * the arguments before and the result after. JavaClass handles use the same state only to count
 * how many are open. Nothing here takes a lock.
 */
#include "engine/platform/JavaBridge.h"

#include <exception>

#include "engine/platform/ResetRegistry.h"

namespace engine {
namespace {

struct Registry {
    // The transparent std::less<> lets lookups take a string_view without building a std::string.
    std::map<std::string, JavaClassDefinition, std::less<>> classes;
    int openHandles = 0;
};

JavaObject& CurrentActivity() {
    // Kept outside the registry, so each read of the field refers to the same instance and
    // compares equal, even across Reset.
    static JavaObject activity = JavaObject::Wrap(std::string(JavaBridge::kActivityClass), nullptr);
    return activity;
}

JavaClassDefinition ActivityHolder() {
    JavaClassDefinition d;
    d.staticFields.emplace("currentActivity", [] { return JavaValue(CurrentActivity()); });
    return d;
}

Registry& State() {
    // Filled on first use, so code running during another file's static initialisation already
    // finds the activity holder.
    static Registry registry = [] {
        Registry r;
        r.classes.emplace(std::string(JavaBridge::kActivityHolderClass), ActivityHolder());
        return r;
    }();
    return registry;
}

const RegisteredReset kReset{[] { JavaBridge::Reset(); }};

// The reference holds only until the class is replaced, unregistered or dropped by Reset.
const JavaClassDefinition& Find(std::string_view className) {
    auto& classes = State().classes;
    auto it = classes.find(className);
    if (it == classes.end()) throw JavaException("java class not found: " + std::string(className));
    return it->second;
}

std::string Member(std::string_view className, std::string_view member) {
    return std::string(className) + "." + std::string(member);
}

// Plugin code may throw anything; the caller only ever sees JavaException, as it would from Java.
// The member's name is put together only for the message: calls made every frame make no string.
template <class F>
auto Guard(std::string_view className, std::string_view member, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const JavaException&) {
        // JavaException is itself a std::exception; without this handler the next one would wrap
        // its message a second time.
        throw;
    } catch (const std::exception& e) {
        throw JavaException(Member(className, member) + " threw: " + e.what());
    } catch (...) {
        throw JavaException(Member(className, member) + " threw an unknown exception");
    }
}

}  // namespace

const std::string& JavaObject::ClassName() const {
    static const std::string none;
    return ref_ ? ref_->className : none;
}

JavaObject JavaObject::Wrap(std::string className, std::shared_ptr<void> native) {
    JavaObject o;
    // Each call makes a new instance, so two wraps of the same native state compare unequal.
    o.ref_ =
        std::make_shared<detail::JavaInstance>(detail::JavaInstance{std::move(className), std::move(native)});
    return o;
}

namespace JavaBridge {

void RegisterClass(std::string className, JavaClassDefinition definition) {
    // Objects store just their class name, so existing ones use a replaced definition from their
    // next call.
    State().classes.insert_or_assign(std::move(className), std::move(definition));
}

void UnregisterClass(std::string_view className) {
    if (className == kActivityHolderClass) return;
    auto& classes = State().classes;
    if (auto it = classes.find(className); it != classes.end()) classes.erase(it);
}

bool HasClass(std::string_view className) {
    return State().classes.contains(className);
}

JavaObject NewObject(std::string_view className, std::vector<JavaValue> args) {
    const JavaClassDefinition& d = Find(className);
    if (!d.constructor)
        throw JavaException("java class " + std::string(className) + " has no public constructor");
    // An empty pointer from the constructor still gives a non-null JavaObject; only its Native()
    // is null.
    std::shared_ptr<void> native =
        Guard(className, "<init>", [&] { return d.constructor(JavaArgs(args.data(), args.size())); });
    return JavaObject::Wrap(std::string(className), std::move(native));
}

JavaValue CallStatic(std::string_view className, std::string_view method, std::vector<JavaValue> args) {
    const JavaClassDefinition& d = Find(className);
    auto it = d.staticMethods.find(method);
    if (it == d.staticMethods.end())
        throw JavaException("java static method not found: " + Member(className, method));
    // Copied, so a plugin that re-registers its class during the call does not pull the method away.
    auto fn = it->second;
    return Guard(className, method, [&] { return fn(JavaArgs(args.data(), args.size())); });
}

JavaValue GetStatic(std::string_view className, std::string_view field) {
    const JavaClassDefinition& d = Find(className);
    auto it = d.staticFields.find(field);
    if (it == d.staticFields.end())
        throw JavaException("java static field not found: " + Member(className, field));
    // Copied for the same reason as the method in CallStatic.
    auto fn = it->second;
    return Guard(className, field, [&] { return fn(); });
}

int OpenClassHandles() {
    return State().openHandles;
}

// The open-handle count stays: handles that outlive the reset still subtract themselves in
// Dispose, which would take a zeroed count negative.
void Reset() {
    auto& r = State();
    r.classes.clear();
    r.classes.emplace(std::string(kActivityHolderClass), ActivityHolder());
}

std::string_view TypeName(const JavaValue& value) {
    // Must follow the order of JavaValue's alternatives, as index() picks the name: std::int64_t
    // is alternative 3, "long".
    static constexpr std::string_view names[] = {"void",  "boolean", "int",    "long",
                                                 "float", "double",  "String", "object"};
    return names[value.index()];
}

}  // namespace JavaBridge

namespace detail {
// Reached when the held type is not exactly the requested one, as nothing is widened: a
// std::int32_t read as std::int64_t reports "gave a int, not a long".
void ThrowWrongResult(std::string_view className, std::string_view member, const JavaValue& got,
                      std::string_view expected) {
    throw JavaException(Member(className, member) + " gave a " + std::string(JavaBridge::TypeName(got)) +
                        ", not a " + std::string(expected));
}
}  // namespace detail

JavaClass::JavaClass(std::string className) : name_(std::move(className)) {
    // Called for its throw alone, and before counting: a constructor that throws gets no
    // destructor call to lower the count again.
    Find(name_);
    open_ = true;
    ++State().openHandles;
}

void JavaClass::Dispose() {
    // The destructor calls Dispose again after an explicit one; each handle may lower the count
    // only once.
    if (!open_) return;
    open_ = false;
    --State().openHandles;
}

void JavaClass::CheckOpen() const {
    if (!open_) throw JavaException("java class handle " + name_ + " was disposed");
}

}  // namespace engine
