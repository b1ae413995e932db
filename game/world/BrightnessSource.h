#pragma once
// Where the brightness plugin reads the screen brightness and the ambient light from.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace game {

class BrightnessSource {
public:
    virtual ~BrightnessSource() = default;
    // One line for the log: which source this is.
    virtual std::string Describe() const = 0;
    // The screen brightness, 0 (darkest) to 255 (brightest). Cheap: read every frame.
    virtual int ScreenBrightness() = 0;
    // The ambient light in lux; 0 when there is no light sensor.
    virtual float AmbientLight() { return 0; }
};

// The reading the game's editor has.
class FixedBrightness final : public BrightnessSource {
public:
    static constexpr int kValue = 60;
    std::string Describe() const override { return "fixed 60"; }
    int ScreenBrightness() override { return kValue; }
};

// A reading set from outside: tests and the program's input script.
class ScriptedBrightness final : public BrightnessSource {
public:
    explicit ScriptedBrightness(int start = FixedBrightness::kValue) : value_(start) {}
    std::string Describe() const override { return "script"; }
    int ScreenBrightness() override { return value_; }
    void Set(int value) { value_ = value; }

private:
    int value_;
};

// The Linux backlight class (<sys>/class/backlight/<device>/brightness, max_brightness), scaled to
// 0..255, and an illuminance sensor of the industrial I/O bus (<sys>/bus/iio/devices/<device>/
// in_illuminance_input, or in_illuminance_raw with its scale and offset) where one is present.
class BacklightBrightness final : public BrightnessSource {
public:
    // The backlight under `sysRoot` (normally "/sys"), or none when the machine has no readable one.
    // Of several, firmware interfaces are preferred to platform and raw ones, as desktops do.
    static std::unique_ptr<BacklightBrightness> Find(const std::filesystem::path& sysRoot);

    std::string Describe() const override;
    // A reading that fails (the device went away) logs one error and repeats the last good value.
    int ScreenBrightness() override;
    float AmbientLight() override;

private:
    BacklightBrightness(std::filesystem::path device, std::int64_t maxBrightness,
                        std::optional<std::filesystem::path> lightSensor);

    std::filesystem::path device_;
    std::int64_t max_;
    std::optional<std::filesystem::path> lightSensor_;
    int last_ = 0;
    bool failureLogged_ = false;
};

enum class BrightnessMode { Auto, Script, Fixed };

// auto: the backlight where there is one, else fixed; script: a ScriptedBrightness; fixed: 60.
std::unique_ptr<BrightnessSource> MakeBrightnessSource(BrightnessMode mode,
                                                       const std::filesystem::path& sysRoot);

}  // namespace game
