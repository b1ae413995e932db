#pragma once
// The game's brightness plugin, "com.quarvel.androidplugin.AndroidLocal", registered with the Java
// bridge as a plugin class. Static methods:
//   "InitializeLightSensor"(activity)  chooses the source (once per process) and logs which;
//   "GetScreenBrightness"(activity) -> int  0..255, grows with the brightness;
//   "GetCurrentLightLevel"() -> float       ambient light in lux, 0 without a sensor.
// Readings before "InitializeLightSensor" throw, as the Java side would fail.

#include <filesystem>
#include <string_view>

#include "game/world/BrightnessSource.h"

namespace game::AndroidLocal {

inline constexpr std::string_view kClassName = "com.quarvel.androidplugin.AndroidLocal";

struct Config {
    BrightnessMode mode = BrightnessMode::Auto;
    std::filesystem::path sysRoot = "/sys";  // where the backlight and light sensor are looked for
};

// Registers the class afresh: the next "InitializeLightSensor" chooses the source from `config`.
void Register(Config config = {});

// Feeds the scripted source. False (nothing changed) when the chosen source is another one or none
// was chosen yet.
bool SetScriptedBrightness(int value);

// The chosen source's description, empty before "InitializeLightSensor".
std::string SourceDescription();

}  // namespace game::AndroidLocal
