/*
 * Registers a plugin class written in C++ and uses it through object and class handles. Members
 * are found by name, and arguments and results are checked by type at run time, so each mistake
 * must surface as a JavaException. The class registry outlives any one object: the fixture
 * registers the class before each test and resets the bridge after it. One test also counts open
 * class handles, which must return to zero.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/JavaBridge.h"

using namespace engine;

namespace {

constexpr const char* kCounter = "org.example.Counter";

struct Counter {
    int start = 0;
};

// A plugin class with native state, arguments, results and a field.
void RegisterCounter() {
    JavaClassDefinition d;
    d.constructor = [](JavaArgs args) {
        auto c = std::make_shared<Counter>();
        // The argument is optional: without one, start stays 0. One of the wrong type makes
        // construction fail, as the text "seven" does below.
        if (!args.empty()) c->start = JavaArg<std::int32_t>(args, 0, "Counter.<init>");
        // The bridge receives the native state without its type; a shared pointer to void still
        // destroys it as a Counter, and describe gets it back by naming Counter.
        return std::shared_ptr<void>(c);
    };
    d.staticMethods.emplace("add", [](JavaArgs args) {
        return JavaValue(JavaArg<std::int32_t>(args, 0, "add") + JavaArg<std::int32_t>(args, 1, "add"));
    });
    d.staticMethods.emplace("describe", [](JavaArgs args) {
        const auto& o = JavaArg<JavaObject>(args, 0, "describe");
        return JavaValue(o.ClassName() + ":" + std::to_string(o.Native<Counter>()->start));
    });
    d.staticMethods.emplace("fail", [](JavaArgs) -> JavaValue { throw std::runtime_error("boom"); });
    d.staticFields.emplace("VERSION", [] { return JavaValue(2.5); });
    JavaBridge::RegisterClass(kCounter, std::move(d));
}

class JavaBridgeTest : public ::testing::Test {
protected:
    JavaBridgeTest() { RegisterCounter(); }
    ~JavaBridgeTest() override { JavaBridge::Reset(); }
};

TEST_F(JavaBridgeTest, PluginClassesServeObjectsStaticCallsAndFields) {
    JavaObject counter = JavaObject::New(kCounter, 7);
    ASSERT_FALSE(counter.IsNull());
    EXPECT_EQ(counter.ClassName(), kCounter);
    EXPECT_EQ(counter.CallStatic<std::int32_t>("add", 2, 3), 5);
    EXPECT_EQ(counter.CallStatic<std::string>("describe", counter), "org.example.Counter:7");

    JavaClass cls{kCounter};
    EXPECT_EQ(cls.GetStatic<double>("VERSION"), 2.5);
    EXPECT_EQ(cls.CallStatic<std::int32_t>("add", -1, 1), 0);
    cls.CallStatic("add", 1, 1);  // a result may be ignored
}

TEST_F(JavaBridgeTest, EveryFailureReachesTheCallerAsAJavaException) {
    JavaObject counter = JavaObject::New(kCounter);
    JavaClass cls{kCounter};
    // Nothing runs until the loop below calls it. The type rows show that numbers are not
    // converted: add returns an int32, so asking for a float fails, and so does passing 1.0f where
    // an int32 is read.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"unknown class", [] { JavaObject::New("org.example.Missing"); }},
        {"unknown class handle", [] { JavaClass c{"org.example.Missing"}; }},
        {"unknown method", [&] { counter.CallStatic("nothing"); }},
        {"unknown field", [&] { cls.GetStatic<std::int32_t>("NOTHING"); }},
        {"result of another type", [&] { counter.CallStatic<float>("add", 1, 2); }},
        {"argument of another type", [&] { counter.CallStatic<std::int32_t>("add", 1.0f, 2); }},
        {"missing argument", [&] { counter.CallStatic<std::int32_t>("add", 1); }},
        {"plugin throws", [&] { counter.CallStatic("fail"); }},
        {"constructor refuses", [] { JavaObject::New(kCounter, "seven"); }},
        {"static call on null", [] { JavaObject{}.CallStatic("add", 1, 2); }},
        {"activity holder has no constructor", [] { JavaObject::New(JavaBridge::kActivityHolderClass); }},
    };
    for (const auto& [what, call] : cases) EXPECT_THROW(call(), JavaException) << what;
}

TEST_F(JavaBridgeTest, ActivityHolderGivesOneActivityAndHandlesAreReleased) {
    JavaObject first;
    {
        JavaClass holder{std::string(JavaBridge::kActivityHolderClass)};
        EXPECT_EQ(JavaBridge::OpenClassHandles(), 1);
        first = holder.GetStatic<JavaObject>("currentActivity");
        EXPECT_THROW(holder.GetStatic<std::int32_t>("currentActivity"), JavaException);
        // Dispose closes the handle early, and the destructor still runs at the end of the scope;
        // releasing twice would show as a count other than 0.
        holder.Dispose();
        EXPECT_EQ(JavaBridge::OpenClassHandles(), 0);
        EXPECT_THROW(holder.GetStatic<JavaObject>("currentActivity"), JavaException) << "used after Dispose";
    }
    EXPECT_EQ(JavaBridge::OpenClassHandles(), 0) << "Dispose and the end of scope release once";
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(first.ClassName(), JavaBridge::kActivityClass);

    // Reset forgets registered classes, but the activity holder is still there afterwards and
    // hands out the same activity as before.
    JavaBridge::Reset();
    EXPECT_FALSE(JavaBridge::HasClass(kCounter));
    JavaClass again{std::string(JavaBridge::kActivityHolderClass)};
    EXPECT_EQ(again.GetStatic<JavaObject>("currentActivity"), first) << "the running activity is one object";
}

}  // namespace
