/*
 * Loads the real demo level and plays one round through it, from the night start to day by a
 * brighter reading and back to night by Q. After each change it checks that the music has
 * followed, and it counts one event per switch.
 */
#include <gtest/gtest.h>

#include "app/DemoLevel.h"
#include "engine/input/InputDevice.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GM.h"
#include "game/world/AndroidLocal.h"
#include "game/world/SceneSetup.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class DemoDayNightTest : public testsupport::EngineTest {
protected:
    // Both pieces play all the time and a switch only moves their runtime volumes between 0 and 1,
    // so each source's volume must also match what EffectiveVolume derives.
    static void ExpectMusic(const SceneSetup& s, bool isDay) {
        for (const AudioObject* music : {&s.dayBgm, &s.nightBgm}) {
            ASSERT_TRUE(music->audioSource) << "both pieces keep playing";
            EXPECT_TRUE(music->audioSource->isPlaying());
        }
        EXPECT_EQ(s.dayBgm.runtimeVolume, isDay ? 1.0f : 0.0f);
        EXPECT_EQ(s.nightBgm.runtimeVolume, isDay ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(s.dayBgm.audioSource->volume, s.dayBgm.EffectiveVolume());
        EXPECT_FLOAT_EQ(s.nightBgm.audioSource->volume, s.nightBgm.EffectiveVolume());
    }
};

TEST_F(DemoDayNightTest, BrightnessAndQSwitchTheDemoLevelAndItsMusic) {
    AndroidLocal::Register({BrightnessMode::Script, "/nonexistent"});
    app::RegisterScenes();
    ASSERT_TRUE(SceneManager::LoadNow(app::kMainSceneIndex));
    ASSERT_TRUE(GM::ins && GM::ins->sceneSetup);
    SceneSetup& setup = *GM::ins->sceneSetup;
    int events = 0;
    // Added after the load but before the first frame, which is still early enough to count the
    // start switch's event.
    setup.OnDayChangeEvent.Add(setup, [&events] { ++events; });

    Frame();
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(setup.isDay) << "the level starts by night";
    ExpectMusic(setup, false);

    ASSERT_TRUE(AndroidLocal::SetScriptedBrightness(200));
    Frame();
    EXPECT_TRUE(setup.isDay);
    ExpectMusic(setup, true);  // at once, before the switch ends
    // Lets the 1 s switch run out, so that its event is counted before Q asks for the next.
    Frames(64);
    EXPECT_EQ(events, 2);

    Keyboard::current()->qKey().Press();
    Frame();
    Keyboard::current()->qKey().Release();
    // The reading stays at 200, and an unchanged reading asks for nothing, so the brightness does
    // not undo what Q chose.
    Frames(64);
    EXPECT_FALSE(setup.isDay);
    EXPECT_EQ(events, 3);
    ExpectMusic(setup, false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
