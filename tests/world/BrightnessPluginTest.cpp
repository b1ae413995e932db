/*
 * Checks how a screen brightness from 0 to 255 and an ambient light level travel from their source
 * to the game. The first two tests point BacklightBrightness at a fake device folder and read it
 * directly. The others go the whole way: AndroidLocal::Register sets the mode and folder,
 * AndroidBirge::Init picks the source through the Java bridge, and the getters then read it.
 * Registration has to come before Init; without it the bridge falls back to 60.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/JavaBridge.h"
#include "game/world/AndroidBirge.h"
#include "game/world/AndroidLocal.h"
#include "game/world/BrightnessSource.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

// A fake /sys folder, removed with the fixture.
class FakeSys {
public:
    // Process id, suite and test name keep tests that run side by side out of each other's folder.
    // Anything left there by a run that ended without its destructor is removed first.
    FakeSys() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("daynight-sys-" + std::to_string(::getpid()) + "-" +
                                             info->test_suite_name() + "-" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~FakeSys() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }
    void Write(const fs::path& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    // An empty type or max writes no file, which stands for a device that lacks it. It does not
    // delete one written earlier under the same name.
    void Backlight(const std::string& name, const std::string& type, const std::string& value,
                   const std::string& max) const {
        const fs::path d = fs::path("class/backlight") / name;
        if (!type.empty()) Write(d / "type", type + "\n");
        Write(d / "brightness", value + "\n");
        if (!max.empty()) Write(d / "max_brightness", max + "\n");
    }

private:
    fs::path root_;
};

class BrightnessPluginTest : public testsupport::EngineTest {
protected:
    FakeSys sys;
};

// Readings are rounded to the nearest step: 468 of 937 is 127.4 and gives 127, 469 is 127.6 and
// gives 128, and 1 of 2 is 127.5 and gives 128. Values above the maximum are held at 255. The huge
// pairs fit in 64 bits, but multiplying them by 255 first would overflow.
TEST_F(BrightnessPluginTest, BacklightIsScaledTo255AndFollowsTheFile) {
    struct Case {
        const char* value;
        const char* max;
        int expected;
    };
    for (const Case& c : {Case{"0", "937", 0}, Case{"937", "937", 255}, Case{"468", "937", 127},
                          Case{"469", "937", 128}, Case{"1", "1", 255}, Case{"5000", "100", 255},
                          Case{"1", "2", 128}, Case{"4500000000000000000", "9000000000000000000", 128},
                          Case{"9000000000000000000", "9000000000000000000", 255}}) {
        sys.Backlight("intel_backlight", "raw", c.value, c.max);
        auto source = BacklightBrightness::Find(sys.root());
        ASSERT_TRUE(source) << c.value << "/" << c.max;
        EXPECT_EQ(source->ScreenBrightness(), c.expected) << c.value << "/" << c.max;
    }

    sys.Backlight("intel_backlight", "raw", "100", "937");
    auto source = BacklightBrightness::Find(sys.root());
    EXPECT_EQ(source->ScreenBrightness(), 27);
    sys.Backlight("intel_backlight", "raw", "300", "937");
    EXPECT_EQ(source->ScreenBrightness(), 82)
        << "the brightness keys change the file; every reading reads it";

    // With the file gone the last good reading is kept: 300 of 937, which is 82. The second read
    // is there to show that the error is not logged again.
    fs::remove(sys.root() / "class/backlight/intel_backlight/brightness");
    EXPECT_EQ(source->ScreenBrightness(), 82);
    EXPECT_EQ(source->ScreenBrightness(), 82);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot read the backlight"), 1u) << "a lost device is logged once";
}

TEST_F(BrightnessPluginTest, BacklightChoiceAndLightSensor) {
    EXPECT_FALSE(BacklightBrightness::Find(sys.root())) << "no backlight class at all";
    sys.Backlight("broken", "firmware", "10", "0");
    sys.Backlight("nomax", "firmware", "10", "");
    EXPECT_FALSE(BacklightBrightness::Find(sys.root())) << "devices without a usable maximum are skipped";

    // Name order would favour a_raw, so the choice must rest on the type. The values tell the
    // devices apart: the raw one would read 255, the firmware one reads 0.
    sys.Backlight("a_raw", "raw", "100", "100");
    sys.Backlight("z_firmware", "firmware", "0", "100");
    auto source = BacklightBrightness::Find(sys.root());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->ScreenBrightness(), 0) << "the firmware interface wins over the raw one";
    EXPECT_EQ(source->AmbientLight(), 0.0f) << "no light sensor";

    // The offset is added before scaling: (40 + 2) * 0.5 = 21, where scaling first would give 22.
    // Once the input file exists, its value is used as it stands and the raw files are passed
    // over.
    sys.Write("bus/iio/devices/iio:device0/in_illuminance_raw", "40\n");
    sys.Write("bus/iio/devices/iio:device0/in_illuminance_scale", "0.5\n");
    sys.Write("bus/iio/devices/iio:device0/in_illuminance_offset", "2\n");
    EXPECT_FLOAT_EQ(BacklightBrightness::Find(sys.root())->AmbientLight(), 21.0f);
    sys.Write("bus/iio/devices/iio:device0/in_illuminance_input", "312.5\n");
    EXPECT_FLOAT_EQ(BacklightBrightness::Find(sys.root())->AmbientLight(), 312.5f);
}

TEST_F(BrightnessPluginTest, BridgeReadsThePluginsChosenSourceAndLogsItOnce) {
    struct Case {
        BrightnessMode mode;
        bool backlight;
        const char* logged;
        int reading;
    };
    for (const Case& c : {Case{BrightnessMode::Auto, true, "brightness source: backlight", 255},
                          Case{BrightnessMode::Auto, false, "brightness source: fixed 60", 60},
                          Case{BrightnessMode::Fixed, true, "brightness source: fixed 60", 60},
                          Case{BrightnessMode::Script, true, "brightness source: script", 60}}) {
        // Removes the device of the previous case, or the case without a backlight would still
        // find one.
        fs::remove_all(sys.root() / "class");
        if (c.backlight) sys.Backlight("intel_backlight", "raw", "10", "10");
        log.Clear();
        AndroidLocal::Register({c.mode, sys.root()});
        AndroidBirge first;
        first.Init();
        AndroidBirge second;  // a restarted scene makes a new bridge
        second.Init();
        EXPECT_EQ(log.Count(LogLevel::Info, "brightness source: "), 1u) << c.logged;
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.logged)) << c.logged;
        EXPECT_EQ(second.GetScreenBrightness(), c.reading) << c.logged;
        EXPECT_FALSE(first.androidActivity.IsNull());
        EXPECT_EQ(JavaBridge::OpenClassHandles(), 0);
    }
    // Works because the last case of the loop registered the script mode and its bridges
    // initialised it, so that case has to stay last.
    EXPECT_TRUE(AndroidLocal::SetScriptedBrightness(81));
    AndroidBirge bridge;
    bridge.Init();
    EXPECT_EQ(bridge.GetScreenBrightness(), 81);
    EXPECT_EQ(bridge.GetAmbientLightLevel(), 0.0f);
}

TEST_F(BrightnessPluginTest, WithoutThePluginStartUpGoesOnAt60) {
    AndroidBirge bridge;
    EXPECT_NO_THROW(bridge.Init());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "brightness plugin unavailable"));
    EXPECT_EQ(bridge.GetScreenBrightness(), 60);

    AndroidLocal::Register({BrightnessMode::Script, sys.root()});
    EXPECT_FALSE(AndroidLocal::SetScriptedBrightness(10)) << "no source before the sensor is initialised";
    // Calls the plugin without AndroidBirge in between, because Init turns a failure into a
    // warning and the exceptions would not be seen.
    JavaObject plugin = JavaObject::New(AndroidLocal::kClassName);
    JavaClass holder{std::string(JavaBridge::kActivityHolderClass)};
    const auto activity = holder.GetStatic<JavaObject>("currentActivity");
    EXPECT_THROW(plugin.CallStatic<std::int32_t>("GetScreenBrightness", activity), JavaException)
        << "reading before InitializeLightSensor";
    EXPECT_THROW(plugin.CallStatic("InitializeLightSensor", JavaObject{}), JavaException) << "null activity";
}

}  // namespace
