/*
 * Reads brightness and ambient light from small text files below a system root, one value to a
 * file. Find settles on a backlight and perhaps a light sensor once; later readings open the files
 * afresh, so what persists is the paths, the maximum, the last good reading and whether a failure
 * has been logged. A file that is missing, empty or malformed becomes an empty optional, and the
 * callers choose their own fallback. MakeBrightnessSource turns a machine without a usable
 * backlight into the fixed reading.
 */
#include "game/world/BrightnessSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/platform/Log.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadLine(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string line;
    // An empty file gives no value, while a blank first line gives an empty string, which
    // ReadNumber refuses separately.
    if (!std::getline(in, line) && line.empty()) return std::nullopt;
    // Trailing blanks must go because ReadNumber wants the number to reach the end of the line;
    // leading blanks stay and make it fail.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

template <class T>
std::optional<T> ReadNumber(const fs::path& file) {
    auto line = ReadLine(file);
    if (!line || line->empty()) return std::nullopt;
    T value{};
    const char* end = line->data() + line->size();
    auto [p, ec] = std::from_chars(line->data(), end, value);
    // The whole line must be one number in the range of T: "12abc" leaves p short of the end, and
    // an overflow sets ec.
    if (ec != std::errc{} || p != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also accepts "inf" and "nan" for floating types.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// Subfolders of `dir` in name order, so the choice does not depend on the order the kernel lists.
std::vector<fs::path> Devices(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code forms keep a missing folder from throwing: the loop ends and the list stays
    // empty.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// Lower is better. A missing or unknown type ranks last but does not rule the device out.
int TypeRank(const fs::path& device) {
    const auto type = ReadLine(device / "type");
    if (type == "firmware") return 0;
    if (type == "platform") return 1;
    if (type == "raw") return 2;
    return 3;
}

std::optional<fs::path> FindLightSensor(const fs::path& sysRoot) {
    for (const fs::path& d : Devices(sysRoot / "bus" / "iio" / "devices")) {
        std::error_code ec;
        if (fs::exists(d / "in_illuminance_input", ec) || fs::exists(d / "in_illuminance_raw", ec)) return d;
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<BacklightBrightness> BacklightBrightness::Find(const fs::path& sysRoot) {
    struct Candidate {
        int rank;
        fs::path path;
        std::int64_t max;
    };
    std::optional<Candidate> best;
    for (const fs::path& d : Devices(sysRoot / "class" / "backlight")) {
        const auto max = ReadNumber<std::int64_t>(d / "max_brightness");
        // ScreenBrightness divides by the maximum, so it must be positive, and the device must be
        // readable now.
        if (!max || *max <= 0 || !ReadNumber<std::int64_t>(d / "brightness")) continue;
        const int rank = TypeRank(d);
        // Strictly lower, so the first name wins among equals: with a (platform), b (firmware) and
        // c (firmware), b is kept.
        if (!best || rank < best->rank) best = Candidate{rank, d, *max};
    }
    if (!best) return nullptr;
    auto source = std::unique_ptr<BacklightBrightness>(
        new BacklightBrightness(best->path, best->max, FindLightSensor(sysRoot)));
    // Fills last_ at once, so that a later failure has a real reading to repeat instead of the
    // initial 0.
    source->ScreenBrightness();
    return source;
}

BacklightBrightness::BacklightBrightness(fs::path device, std::int64_t maxBrightness,
                                         std::optional<fs::path> lightSensor)
    : device_(std::move(device)), max_(maxBrightness), lightSensor_(std::move(lightSensor)) {}

std::string BacklightBrightness::Describe() const {
    std::string text = "backlight " + device_.string() + " (max " + std::to_string(max_) + ")";
    text += lightSensor_ ? ", light sensor " + lightSensor_->string() : ", no light sensor";
    return text;
}

int BacklightBrightness::ScreenBrightness() {
    const auto raw = ReadNumber<std::int64_t>(device_ / "brightness");
    if (!raw) {
        if (!failureLogged_) {
            engine::Log::Error("cannot read the backlight " + (device_ / "brightness").string() +
                               "; the brightness stays at " + std::to_string(last_));
            failureLogged_ = true;
        }
        return last_;
    }
    // A good reading re-arms the message, so each run of failures logs once.
    failureLogged_ = false;
    // Keeps the result within 0 to 255 whatever the driver reports; with a maximum of 200, 50
    // gives 63.75, rounded to 64, and 300 gives 255.
    const std::int64_t clamped = std::clamp<std::int64_t>(*raw, 0, max_);
    // In floating point: a driver's maximum may be large enough for clamped * 255 to overflow.
    last_ = static_cast<int>(std::lround(static_cast<double>(clamped) * 255.0 / static_cast<double>(max_)));
    return last_;
}

float BacklightBrightness::AmbientLight() {
    if (!lightSensor_) return 0;
    if (auto lux = ReadNumber<double>(*lightSensor_ / "in_illuminance_input"))
        return static_cast<float>(*lux);
    const auto raw = ReadNumber<double>(*lightSensor_ / "in_illuminance_raw");
    if (!raw) return 0;
    const double scale = ReadNumber<double>(*lightSensor_ / "in_illuminance_scale").value_or(1.0);
    const double offset = ReadNumber<double>(*lightSensor_ / "in_illuminance_offset").value_or(0.0);
    // The offset is added before scaling: raw 100, offset 20 and scale 0.5 give 60.
    return static_cast<float>((*raw + offset) * scale);
}

std::unique_ptr<BrightnessSource> MakeBrightnessSource(BrightnessMode mode, const fs::path& sysRoot) {
    switch (mode) {
        case BrightnessMode::Script:
            return std::make_unique<ScriptedBrightness>();
        case BrightnessMode::Fixed:
            return std::make_unique<FixedBrightness>();
        case BrightnessMode::Auto:
            if (auto backlight = BacklightBrightness::Find(sysRoot)) return backlight;
            return std::make_unique<FixedBrightness>();
    }
    return std::make_unique<FixedBrightness>();
}

}  // namespace game
