/*
 * Runs a game manager through simulated frames and checks what it does to game state, time scale,
 * screen and camera. The fixture's set-up stops before the first frame, so a test either calls
 * Frame() to let the start step enter Gaming or drives ChangeGameState itself from Title. State
 * changes, time-scale requests and hit stops all meet in the one global Time::timeScale(), which
 * is why most tests read their result there.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "game/core/GM.h"
#include "tests/support/game/GameTest.h"

using namespace engine;
using namespace game;
using namespace testsupport;

namespace {

// A bare manager with the two flags, made by their start-up step.
class GMTest : public GameTest {
protected:
    void SetUp() override {
        StartRun({.steps = {StartupStep::OwnerFlags}});
        // Subscribed before any frame runs, so the start step's own change to Gaming is counted
        // too.
        gm->OnGameStateChange.Add(*this, [this] { ++stateChanges; });
    }
    int stateChanges = 0;
    OwnerToken a = OwnerToken::New("A"), b = OwnerToken::New("B"), c = OwnerToken::New("C");
};

TEST_F(GMTest, StartStepEntersGamingThroughTitle) {
    EXPECT_EQ(GM::ins, gm);
    Frame();
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    EXPECT_EQ(gm->TitleLoadCount(), 2);
    EXPECT_EQ(stateChanges, 1) << "Title -> Title changes nothing; the first change is to Gaming";
    EXPECT_LT(log.IndexOf("gm awake"), log.IndexOf("StartGame"));
}

// No frame runs here, so the count starts at 0 from Title: Pause, Title, Gaming and Null make 4,
// and the repeated Pause adds nothing.
TEST_F(GMTest, StateChangesDriveFlagsTimeScaleAndTheEvent) {
    gm->ChangeGameState(GameState::Pause);
    gm->ChangeGameState(GameState::Pause);
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(gm->hideInputCanvas->Value());
    EXPECT_TRUE(gm->hideHud->Value());

    gm->ChangeGameState(GameState::Title);
    EXPECT_TRUE(gm->hideHud->Value()) << "only Gaming releases the HUD";
    gm->ChangeGameState(GameState::Gaming);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(gm->hideInputCanvas->Value());
    EXPECT_FALSE(gm->hideHud->Value());

    // Null still raises the event but leaves the time scale and the flag as Gaming set them.
    gm->ChangeGameState(GameState::Null);
    EXPECT_EQ(stateChanges, 4);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(gm->hideInputCanvas->Value());
}

TEST_F(GMTest, BestRequestWinsAndEqualPrioritiesKeepTheFirst) {
    gm->ChangeGameState(GameState::Gaming);
    gm->SetTimeSale(0.5f, 5, a);
    gm->SetTimeSale(2, 5, b);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    gm->SetTimeSale(0, 999, c);
    EXPECT_EQ(Time::timeScale(), 0);
    gm->RemoveTimeScaleControll(c);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    gm->RemoveTimeScaleControll(OwnerToken::New("never asked"));
    EXPECT_EQ(Time::timeScale(), 0.5f);

    // Replacing keeps the owner's place; a new owner takes the place most recently freed.
    gm->SetTimeSale(3, 5, a);
    EXPECT_EQ(Time::timeScale(), 3);
    gm->RemoveTimeScaleControll(a);
    EXPECT_EQ(Time::timeScale(), 2);
    // With c placed ahead of b, the tie at priority 5 goes to 4; behind b, the scale would have
    // stayed 2.
    gm->SetTimeSale(4, 5, c);  // takes a's old first place
    EXPECT_EQ(Time::timeScale(), 4);
}

TEST_F(GMTest, HitStopLastsItsLengthInRealTime) {
    // Enters Gaming first, so that the start step's state change does not fall inside the hit
    // stop.
    Frame();
    gm->SetTimeSale(0.5f, 1, a);
    gm->SetfreezeFrame(0.05f);
    EXPECT_EQ(Time::timeScale(), 0);
    Frames(3);  // 3/64 s < 0.05 s
    EXPECT_EQ(Time::timeScale(), 0);
    Frame();  // 4/64 s > 0.05 s
    EXPECT_EQ(Time::timeScale(), 0.5f) << "back to the best request";
}

TEST_F(GMTest, HitStopDuringPauseRunsOutAndGamingRestoresOne) {
    Frame();
    gm->ChangeGameState(GameState::Pause);
    gm->SetfreezeFrame(0.05f);
    // 10/64 s is about 0.156 s, well past the 0.05 s stop, yet its end must not restart time while
    // the game is paused.
    Frames(10);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_LT(gm->FreezeFrameTimer(), 0) << "the counter keeps dropping while the scale is 0";
    gm->ChangeGameState(GameState::Gaming);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(GMTest, UpdateRaisesOnUpdateEveryFrameInEveryState) {
    int updates = 0;
    gm->OnUpdate.Add(*this, [&] { ++updates; });
    Frame();
    gm->ChangeGameState(GameState::Pause);
    Frames(2);
    EXPECT_EQ(updates, 3);
}

// Width follows from the requested height at 20:9: 1080 * 20 / 9 = 2400 and 720 * 20 / 9 = 1600.
TEST_F(GMTest, ResolutionKeepsTheScreenShape) {
    gm->SetResolution(1080);
    EXPECT_EQ(Screen::LastRequested().width, 2400);
    EXPECT_EQ(Screen::LastRequested().height, 1080);
    EXPECT_TRUE(Screen::LastRequested().fullScreen);
    Screen::Reset();
    gm->SetResolution(720);
    EXPECT_EQ(Screen::LastRequested().width, 1600);
    EXPECT_EQ(Screen::LastRequested().height, 720);
    gm->SetTargetFrame(144);
    EXPECT_EQ(Application::TargetFrameRate(), 144);
}

TEST_F(GMTest, PlatformSettlesAsAndroid) {
    EXPECT_FALSE(gm->IsWindows());
    // Asked again because a repeated query must give the same answer as the first.
    EXPECT_FALSE(gm->IsWindows());
    EXPECT_TRUE(gm->IsMobileDevice());
    EXPECT_EQ(gm->GetPlatformType(), RuntimePlatform::Android);
}

TEST_F(GMTest, CameraShakeSetsTheGainsForItsRealTime) {
    SceneObject& cam = scene().CreateObject("cam");
    gm->gameCameraVC = &cam.AddComponent<CameraRig>();
    CameraNoise& noise = cam.AddComponent<CameraNoise>();
    Frame();
    // Set after the first frame, since entering Gaming puts the scale back to 1. At 0, only a
    // timer on real time can end the shake.
    Time::SetTimeScale(0);
    gm->ShakeCamera(2, 3, 0.25f);
    EXPECT_EQ(noise.amplitudeGain, 2);
    EXPECT_EQ(noise.frequencyGain, 3);
    // 15/64 s is about 0.234 s, still short of 0.25 s; the next frame reaches exactly 16/64 = 0.25
    // s, and that already clears both gains.
    Frames(15);
    EXPECT_EQ(noise.amplitudeGain, 2);
    Frame();
    EXPECT_EQ(noise.amplitudeGain, 0);
    EXPECT_EQ(noise.frequencyGain, 0);
}

}  // namespace
