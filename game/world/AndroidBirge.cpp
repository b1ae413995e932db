/*
 * Passes brightness and light readings from the Java plugin to the game. Init must succeed before
 * real values arrive; until then both getters return fixed values without touching the bridge.
 */
#include "game/world/AndroidBirge.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/world/AndroidLocal.h"
#include "game/world/BrightnessSource.h"

namespace game {
namespace {
bool InEditor() {
    return engine::Application::Platform() == engine::RuntimePlatform::WindowsEditor;
}
}  // namespace

void AndroidBirge::Init() {
    try {
        androidObj = engine::JavaObject::New(AndroidLocal::kClassName);
        {
            // The handle is released when this scope ends, also when the read throws.
            engine::JavaClass holder{std::string(engine::JavaBridge::kActivityHolderClass)};
            androidActivity = holder.GetStatic<engine::JavaObject>("currentActivity");
        }
        androidObj.CallStatic("InitializeLightSensor", androidActivity);
        // Set last, so a failure in any step above leaves the plugin marked as unavailable, even
        // if the object was already made.
        available_ = true;
    } catch (const engine::JavaException& e) {
        if (engine::Application::Platform() == engine::RuntimePlatform::Android) throw;
        engine::Log::Warning(std::string("brightness plugin unavailable, the brightness reads 60: ") +
                             e.what());
    }
}

int AndroidBirge::GetScreenBrightness() {
    // The editor gets the fixed value even when Init succeeded; the light level below has no such
    // exception.
    if (InEditor() || !available_) return FixedBrightness::kValue;
    return androidObj.CallStatic<std::int32_t>("GetScreenBrightness", androidActivity);
}

float AndroidBirge::GetAmbientLightLevel() {
    if (!available_) return 0;
    return androidObj.CallStatic<float>("GetCurrentLightLevel");
}

}  // namespace game
