/*
 * Drives a day/night switch frame by frame and checks when each of its effects lands: the freeze
 * of the world, the event, the sun's turn, the volume weights and the player's light. Build loads
 * a small scene whose event handler records the state as "day" or "night", and the tests then ask
 * for switches directly, through scripted brightness readings or with the Q key. Frame counts
 * assume 64 default frames to a second, so a switch of 1 s ends on frame 64. ExpectSettled fits
 * only when no switch runs and the game is not paused, because it also wants a time scale of 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputDevice.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/time/Time.h"
#include "game/core/GM.h"
#include "game/world/AndroidBirge.h"
#include "game/world/AndroidLocal.h"
#include "game/world/SceneSetup.h"
#include "game/world/ScreenLightListioner.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace game;
using testsupport::kFrame;

namespace {

const Vector3 kDayAngle{50, -30, 0};
const Vector3 kNightAngle{-20, 150, 0};

// Compares whole rotations by the angle between them, since different Euler triples can describe
// the same orientation and a check per component could fail on a correct one.
float AngleTo(const Transform& t, Vector3 euler) {
    return Quaternion::Angle(t.rotation(), Quaternion::Euler(euler));
}

// A manager, the day/night state with its lights and volumes, and (optionally) the listener, read
// through a scripted brightness plugin.
class DayNightTest : public testsupport::EngineTest {
protected:
    // The first reading is set before the listener exists, so it becomes the listener's baseline
    // and not a change. The start switch already holds its freeze when this returns, but its event
    // comes only with the first Frame, which is why most tests run one frame and then clear the
    // recorder.
    void Build(bool startDay, bool withListener, int firstReading = 100, bool enableChange = true) {
        AndroidLocal::Register({BrightnessMode::Script, "/nonexistent"});
        LoadScene([&](Scene& s) {
            auto& gm = s.CreateObject("GM").AddComponent<GM>();
            gm.androidBirge = std::make_shared<AndroidBirge>();
            gm.androidBirge->Init();
            AndroidLocal::SetScriptedBrightness(firstReading);

            SceneObject& sunObject = s.CreateObject("Sun");
            sun = &sunObject.AddComponent<Light>();
            sun->type = LightType::Directional;
            player = &s.CreateObject("PlayerLight").AddComponent<Light>();
            day = &s.CreateObject("DayVolume").AddComponent<PostProcessVolume>();
            night = &s.CreateObject("NightVolume").AddComponent<PostProcessVolume>();

            setup = &s.CreateObject("SceneSetup").AddComponent<SceneSetup>();
            setup->isDay = startDay;
            setup->enableChange = enableChange;
            setup->directLight = sun;
            setup->playerLight = player;
            setup->dayVolume = day;
            setup->nightVolume = night;
            setup->dayLightAngle = kDayAngle;
            setup->nightLightAngle = kNightAngle;
            gm.sceneSetup = setup;
            // Records the state at the moment the event is raised, not the one its switch was
            // asked for; the two differ when a later switch has changed isDay in between.
            setup->OnDayChangeEvent.Add(*this, [this] { rec.Add(setup->isDay ? "day" : "night"); });

            if (withListener) {
                listener = &s.CreateObject("Listener").AddComponent<ScreenLightListioner>();
                listener->sceneSetup = setup;
            }
        });
    }

    // The invariant that holds while no switch runs.
    void ExpectSettled(bool isDay) {
        EXPECT_EQ(setup->isDay, isDay);
        EXPECT_EQ(setup->dayValue, isDay ? 1.0f : 0.0f);
        EXPECT_EQ(day->weight(), setup->dayValue);
        EXPECT_EQ(night->weight(), 1 - setup->dayValue);
        EXPECT_LT(AngleTo(sun->transform(), isDay ? kDayAngle : kNightAngle), 0.5f);
        EXPECT_EQ(player->intensity, isDay ? 0.0f : 8.0f);
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }

    // ASSERT_TRUE needs a void function and returns only from this helper, so after a failure the
    // calling test still runs on.
    static void Brightness(int value) { ASSERT_TRUE(AndroidLocal::SetScriptedBrightness(value)); }

    Light* sun = nullptr;
    Light* player = nullptr;
    PostProcessVolume* day = nullptr;
    PostProcessVolume* night = nullptr;
    SceneSetup* setup = nullptr;
    ScreenLightListioner* listener = nullptr;
};

TEST_F(DayNightTest, StartStateIsAppliedOnTheFirstFrameWithOneEvent) {
    // The pair {false, false} shows that the start state is applied even where the scene disables
    // later changes.
    for (auto [startDay, enabled] : {std::pair{true, true}, {false, true}, {false, false}}) {
        rec.Clear();
        Build(startDay, false, 100, enabled);
        EXPECT_EQ(Time::timeScale(), 0.0f) << "the start switch holds its freeze until the first frame";
        EXPECT_TRUE(rec.Events().empty());
        Frame();
        EXPECT_EQ(rec.Events(), std::vector<std::string>{startDay ? "day" : "night"});
        ExpectSettled(startDay);
        Frames(10);
        EXPECT_EQ(rec.Events().size(), 1u);
        EXPECT_EQ(setup->enableChange, enabled) << "the scene's choice stands after the start";
    }
}

TEST_F(DayNightTest, SwitchFreezesForAThirdAndBlendsOnRealTime) {
    Build(true, false);
    Frame();
    rec.Clear();
    // With the pause holding the scale at 0, any progress of the blend below must come from real
    // time. The pause adds nothing to TimeScaleRequests, so that list can show the release of the
    // switch's own request while the scale stays 0.
    GM::ins->ChangeGameState(GameState::Pause);  // the scale is 0 for another reason too

    setup->ChangeDay(false, 1);
    // The state flips at the call itself; only the event and the visible blend come later.
    EXPECT_FALSE(setup->isDay);
    // A third of 1 s falls between frame 21 (21/64 = 0.328) and frame 22 (22/64 = 0.344), so the
    // event must be absent here and present one frame later.
    Frames(21);  // 0.328 s
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_GT(setup->dayValue, 0.0f);
    EXPECT_LT(setup->dayValue, 1.0f);
    EXPECT_FLOAT_EQ(night->weight(), 1 - day->weight());
    Frame();  // 0.344 s
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"night"}) << "raised at a third, on real time";
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused";
    EXPECT_TRUE(GM::ins->TimeScaleRequests().empty()) << "the switch's request is released";

    Frames(10);  // 0.5 s
    EXPECT_LT(AngleTo(sun->transform(), kNightAngle), 0.5f) << "the sun turns over half the time";
    EXPECT_LT(player->intensity, 8.0f);
    Frames(32);  // 1 s
    // The pause has to end first, as ExpectSettled wants a time scale of 1.
    GM::ins->ChangeGameState(GameState::Gaming);
    ExpectSettled(false);
    EXPECT_EQ(rec.Events().size(), 1u);
}

// Every step scales with the switch time: the event at a third, the sun at half, the rest at the end.
TEST_F(DayNightTest, SwitchStepsScaleWithItsTime) {
    Build(true, false);
    Frame();
    rec.Clear();
    GM::ins->ChangeGameState(GameState::Pause);

    // With 3 s the marks fall on whole frames: the third on 64, the half on 96 and the end on 192.
    // Each is checked shortly before it and again on it, so a step with a fixed length would fail.
    setup->ChangeDay(false, 3);
    Frames(63);  // 0.984 s
    EXPECT_TRUE(rec.Events().empty());
    Frame();  // 1 s
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"night"});
    EXPECT_TRUE(GM::ins->TimeScaleRequests().empty());
    Frames(16);  // 1.25 s
    EXPECT_GT(AngleTo(sun->transform(), kNightAngle), 1.0f) << "the sun takes half the time, no less";
    Frames(16);  // 1.5 s
    EXPECT_LT(AngleTo(sun->transform(), kNightAngle), 0.5f);
    Frames(95);  // 2.984 s
    EXPECT_GT(setup->dayValue, 0.0f);
    EXPECT_LT(player->intensity, 8.0f);
    Frame();  // 3 s
    GM::ins->ChangeGameState(GameState::Gaming);
    ExpectSettled(false);
}

TEST_F(DayNightTest, RefusedRequestsChangeNothing) {
    Build(true, false);
    Frame();
    rec.Clear();
    setup->ChangeDay(true, 1);
    EXPECT_TRUE(GM::ins->TimeScaleRequests().empty()) << "the current state: no freeze";
    setup->EnableChange(false);
    setup->ChangeDay(false, 1);
    setup->ChangeDay(false);
    EXPECT_TRUE(GM::ins->TimeScaleRequests().empty()) << "changes disabled";
    // Longer than the 64 frames of a 1 s switch, so a refused request that had started anyway
    // would show up here.
    Frames(70);
    EXPECT_TRUE(rec.Events().empty());
    ExpectSettled(true);

    setup->EnableChange(true);
    setup->ChangeDay(false);  // the instant form finishes on the next frame
    Frame();
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"night"});
    ExpectSettled(false);
}

TEST_F(DayNightTest, OverlappingSwitchesShareOneTimeScaleRequest) {
    Build(true, false);
    Frame();
    rec.Clear();
    setup->ChangeDay(false, 1);
    Frames(16);  // 0.25 s
    // isDay is true again from here on, while the first switch still runs to its own third at
    // frame 22. That event therefore records "day" although its switch asked for night. The second
    // switch began at frame 16, so its third comes at frame 16 + 22 = 38.
    setup->ChangeDay(true, 1);
    EXPECT_EQ(GM::ins->TimeScaleRequests().size(), 1u);
    Frames(6);  // 0.344 s: the first switch's third
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"day"}) << "listeners read the state at the event";
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the first switch released the shared request";
    Frames(16);  // 0.594 s: the second switch's third
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"day", "day"}));
    Frames(60);
    ExpectSettled(true);
}

// The listener asks for the switch from its per-frame step: the world stands still for a third of the
// switch after that frame, 20 frames at 60 fps.
TEST_F(DayNightTest, ASwitchAskedDuringAFrameFreezesTheWorldForAThird) {
    constexpr float k60 = 1.0f / 60.0f;
    Build(true, true, 100);
    Frame(k60);
    rec.Clear();
    Brightness(90);
    Frame(k60);  // the listener asks for night
    ASSERT_FALSE(setup->isDay);
    int frozen = 0;
    // Counting starts after the frame that asked for the switch, since that frame's delta was
    // taken before the freeze. The limit of 60 frames ends the loop even if no event comes, and 20
    // frames of 1/60 s make the third.
    for (int i = 0; i < 60 && rec.Events().empty(); ++i) {
        Frame(k60);
        if (Time::deltaTime() == 0) ++frozen;
    }
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"night"});
    EXPECT_EQ(frozen, 20);
    Frame(k60);
    EXPECT_EQ(Time::deltaTime(), k60) << "released at the third";
}

TEST_F(DayNightTest, ListenerFollowsTheDirectionOfEachChange) {
    Build(true, true, 100);
    Frame();
    rec.Clear();
    struct Step {
        int reading;
        const char* event;  // raised at the switch's third, or "" for none
    };
    // A refused reading still becomes the last one. So 101 is refused by day, yet it makes the
    // following 100 a fall that brings night; likewise 40 is refused by night and makes 41 a rise
    // that brings day.
    const Step steps[] = {
        {100, ""},                    // equal: nothing
        {101, ""},                    // brighter while day: refused
        {100, "night"},               // a fall of 1 is enough
        {40, ""},                     // darker while night: refused
        {40, ""},       {41, "day"},  // a rise of 1 is enough
    };
    for (const Step& s : steps) {
        rec.Clear();
        Brightness(s.reading);
        // 64 frames let a 1 s switch finish, so no event of one step leaks into the next one's
        // record.
        Frames(64);
        const std::vector<std::string> expected =
            *s.event ? std::vector<std::string>{s.event} : std::vector<std::string>{};
        EXPECT_EQ(rec.Events(), expected) << "reading " << s.reading;
        EXPECT_EQ(listener->lastBringhtness, static_cast<float>(s.reading));
    }

    // The last reading was 41 and the state is day, so 40 is a fall; the state flips within one
    // frame although the scale is 0.
    GM::ins->ChangeGameState(GameState::Pause);
    Brightness(40);
    Frame();
    EXPECT_FALSE(setup->isDay) << "the listener reads on while the game is paused";
}

TEST_F(DayNightTest, FirstReadingIsTheBaselineAndSetsTheMiddle) {
    // The middle depends on the first reading: 0 and -4 give 3, 1 and 5 give 30, while 6 and 200
    // give the reading less 2, that is 4 and 198.
    for (auto [first, middle] :
         {std::pair{0, 3.0f}, {-4, 3.0f}, {5, 30.0f}, {1, 30.0f}, {6, 4.0f}, {200, 198.0f}}) {
        rec.Clear();
        Build(true, true, first);
        Frames(3);
        EXPECT_EQ(listener->mindleBrightness, middle) << first;
        ASSERT_NE(listener->inputMap.Get(), nullptr);
        EXPECT_TRUE(listener->inputMap.enabled());
        EXPECT_EQ(listener->lastBringhtness, static_cast<float>(first)) << first;
        // The single "day" is the event of the start switch, so the first reading asked for
        // nothing, however dark or bright it was.
        EXPECT_EQ(rec.Events(), std::vector<std::string>{"day"}) << "the start brightness switches nothing";
    }
}

TEST_F(DayNightTest, QTogglesAndComesBeforeTheBrightnessInOneFrame) {
    Keyboard& keyboard = *Keyboard::current();
    Build(true, true, 100);
    Frame();

    rec.Clear();
    keyboard.qKey().Press();
    Frame();
    keyboard.qKey().Release();
    Frames(63);
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"night"});
    Frames(10);
    EXPECT_EQ(rec.Events().size(), 1u) << "holding or releasing the key does nothing";

    // Night: Q asks for day, then the fall asks for night again, both in this frame.
    rec.Clear();
    // The order shows in the result. Q first turns night to day, and then the fall from 100 to 90
    // turns it back. The other way round, the fall would be refused by night and Q would leave the
    // state at day.
    keyboard.qKey().Press();
    Brightness(90);
    Frame();
    keyboard.qKey().Release();
    EXPECT_FALSE(setup->isDay);
    Frames(64);  // asked during that frame: the 1 s runs from the next one
    // Both switches raise their event, and both events read the final state, hence "night" twice.
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"night", "night"}));
    ExpectSettled(false);
}

}  // namespace
