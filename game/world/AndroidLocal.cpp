/*
 * Implements the plugin's static methods as lambdas over one shared state that holds the
 * configuration and the chosen brightness source. Register must come first, then
 * "InitializeLightSensor", which creates the source that the readings and the scripted setter use.
 */
#include "game/world/AndroidLocal.h"

#include <memory>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/Log.h"

namespace game::AndroidLocal {
namespace {

struct Plugin {
    Config config;
    std::unique_ptr<BrightnessSource> source;
};

// Built on first use, so it is ready whenever the first caller needs it.
Plugin& State() {
    static Plugin plugin;
    return plugin;
}

// `method` only names the failing call in the exception's text.
BrightnessSource& Source(std::string_view method) {
    auto& source = State().source;
    if (!source)
        throw engine::JavaException(std::string(kClassName) + "." + std::string(method) +
                                    ": InitializeLightSensor was not called");
    return *source;
}

// The activity is checked for null and then not used further.
void CheckActivity(engine::JavaArgs args, std::string_view method) {
    const auto& activity = engine::JavaArg<engine::JavaObject>(args, 0, method);
    if (activity.IsNull()) throw engine::JavaException(std::string(method) + ": the activity is null");
}

}  // namespace

void Register(Config config) {
    // Replacing the whole state drops the old source, which is what lets the next initialisation
    // choose again.
    State() = Plugin{std::move(config), nullptr};

    engine::JavaClassDefinition d;
    // Instances carry no data, since every method is static.
    d.constructor = [](engine::JavaArgs) { return std::shared_ptr<void>(); };
    d.staticMethods.emplace("InitializeLightSensor", [](engine::JavaArgs args) {
        CheckActivity(args, "InitializeLightSensor");
        Plugin& p = State();
        // A repeated call keeps the existing source, along with any scripted value it holds.
        if (!p.source) {
            p.source = MakeBrightnessSource(p.config.mode, p.config.sysRoot);
            engine::Log::Info("brightness source: " + p.source->Describe());
        }
        return engine::JavaValue();
    });
    d.staticMethods.emplace("GetScreenBrightness", [](engine::JavaArgs args) {
        CheckActivity(args, "GetScreenBrightness");
        return engine::JavaValue(static_cast<std::int32_t>(Source("GetScreenBrightness").ScreenBrightness()));
    });
    d.staticMethods.emplace("GetCurrentLightLevel", [](engine::JavaArgs) {
        return engine::JavaValue(Source("GetCurrentLightLevel").AmbientLight());
    });
    engine::JavaBridge::RegisterClass(std::string(kClassName), std::move(d));
}

bool SetScriptedBrightness(int value) {
    // The cast gives null both for another kind of source and for none, so one test covers both
    // cases.
    auto* scripted = dynamic_cast<ScriptedBrightness*>(State().source.get());
    if (!scripted) return false;
    scripted->Set(value);
    return true;
}

std::string SourceDescription() {
    const auto& source = State().source;
    return source ? source->Describe() : std::string();
}

}  // namespace game::AndroidLocal
