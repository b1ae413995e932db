// The main screen through real frames: the head-up display's health bar, hit flash and day/night
// button, the fade's crosswise callbacks on real time, the on-screen controls hidden with the game
// state, and the stick with its graphic.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputDevice.h"
#include "engine/time/Time.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerValue.h"
#include "game/save/SettingData.h"
#include "game/screens/FadeInPanel.h"
#include "game/screens/InputPanel.h"
#include "game/screens/JoyRenderer.h"
#include "game/screens/MainUI.h"
#include "game/screens/OnScreenControls.h"
#include "game/screens/PanelTemplates.h"
#include "game/ui/UIManager.h"
#include "tests/ui/UiGameFixture.h"

using namespace engine;
using game::GameState;
using game::MainUI;

namespace {

// Builds the main screen around a player at full health, 100 of 100. The head-up display is not
// part of that: its template is registered here, and a test that needs it opens it through Hud().
class MainScreenTest : public uigame::UiGameTest {
protected:
    void SetUp() override {
        UiGameTest::SetUp();
        UnscaledRoot();  // the stick's travel is measured in screen pixels
        SceneObject& o = scene().CreateObject("Player");
        value = &o.AddComponent<game::PlayerValue>();
        value->maxHealth = 100;
        // Half a second of protection after an accepted hit. The refusal cases below rely on this
        // length: a hit straight away falls inside it, one after 0.6 s does not.
        value->behitInvincible = 0.5f;
        player = &o.AddComponent<game::PlayerActor>();
        player->actorValue = value;
        player->currentHealth = 100;
        gm->playerActor = player;
        game::UIManager::RegisterPanelTemplate("MainUI", game::MainUITemplate);
        game::BuildMainScreen(*gm);
        // The game manager hands both panels out by a general type, so they are cast to the types
        // under test. A failed cast gives null, and the assertion then ends the set-up before the
        // test body runs.
        fade = dynamic_cast<game::FadeInPanel*>(gm->fadeInPanel.Get());
        controls = dynamic_cast<game::InputPanel*>(gm->inputPanel.Get());
        ASSERT_TRUE(fade && controls);
    }
    MainUI& Hud() { return Open<MainUI>("MainUI"); }
    // True when the player accepted the damage, false when the hit was refused.
    bool Hit(float damage) { return player->TakeDamage({damage, {1, 0, 0}, game::Group::Enemy}); }
    // A reading of layer 0 at the moment of the call; call it again after frames or a hit to see
    // progress.
    static AnimatorStateInfo Flash(MainUI& hud) {
        return hud.damageScreenAnim->GetCurrentAnimatorStateInfo(0);
    }
    bool ControlsShown() const { return controls->gameObject().activeSelf(); }

    game::PlayerValue* value = nullptr;
    game::PlayerActor* player = nullptr;
    game::FadeInPanel* fade = nullptr;
    game::InputPanel* controls = nullptr;
};

TEST_F(MainScreenTest, TheHealthBarAndTheFlashFollowTheHitsThePlayerTakes) {
    MainUI& hud = Hud();
    EXPECT_EQ(hud.hpBarParent->sizeDelta().x, 300) << "3 units per point of maximum health";
    EXPECT_EQ(hud.hpBar->fillAmount(), 1);
    EXPECT_FALSE(Flash(hud).IsName(MainUI::kDamageScreenState));

    ASSERT_TRUE(Hit(30));
    // 100 - 30 leaves 70 of 100, hence a fill of 0.7.
    EXPECT_FLOAT_EQ(hud.hpBar->fillAmount(), 0.7f);
    EXPECT_TRUE(Flash(hud).IsName(MainUI::kDamageScreenState));
    EXPECT_EQ(Flash(hud).normalizedTime, 0);
    // The flash has to be past its start before the next hits. At time 0 a restarted flash and an
    // untouched one would look the same.
    Frames(8);
    const float played = Flash(hud).normalizedTime;
    ASSERT_GT(played, 0);

    // Refused hits raise no hit event: the flash plays on, and the bar keeps its fill.
    const struct {
        const char* why;
        std::function<void()> arrange;
    } refusals[] = {
        {"inside the post-hit window", [] {}},
        {"invincible",
         [this] {
             // 0.6 s outlasts the 0.5 s post-hit window, so only the invincible flag can refuse
             // the next hit.
             Seconds(0.6f);
             player->invincible.Add(*this);
         }},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.why);
        refusal.arrange();
        // Read after arrange(), because that may run frames which move the flash on. No frame runs
        // between this reading and the comparison, so exact equality holds.
        const float before = Flash(hud).normalizedTime;
        EXPECT_FALSE(Hit(10));
        EXPECT_EQ(Flash(hud).normalizedTime, before);
        EXPECT_FLOAT_EQ(hud.hpBar->fillAmount(), 0.7f);
    }
    // The post-hit window ended during the 0.6 s wait, so once this holder lets go nothing refuses
    // the hit. Health goes from 70 to 60.
    player->invincible.Remove(*this);
    ASSERT_TRUE(Hit(10));
    EXPECT_EQ(Flash(hud).normalizedTime, 0) << "each accepted hit flashes from the start";

    // A full heal fills the bar; a new maximum resizes its frame.
    value->maxHealth = 120;
    // 60 + 1000 goes far past the new maximum of 120, yet the bar shows exactly full. The frame is
    // 120 * 3 = 360 wide.
    player->AddHp(1000);
    EXPECT_EQ(hud.hpBar->fillAmount(), 1);
    EXPECT_EQ(hud.hpBarParent->sizeDelta().x, 360);
    EXPECT_EQ(hud.hpBarParent->sizeDelta().y, 36) << "the height stays";
    // Health divided by a maximum of 0 has no usable value, so the empty bar is a case of its own.
    // Adding 0 health is enough to make the bar take up the new maximum.
    value->maxHealth = 0;
    player->AddHp(0);
    EXPECT_EQ(hud.hpBar->fillAmount(), 0) << "no maximum shows an empty bar";
}

TEST_F(MainScreenTest, TheDayNightButtonFollowsTheSettingAndOpeningTheDisplayAgainKeepsOneSubscription) {
    auto settings = std::make_shared<game::SettingData>();
    // The manager and the test share one settings object, so a field changed below is what the
    // display reads when the event is raised.
    gm->settingData = settings;
    MainUI& hud = Hud();
    EXPECT_FALSE(hud.dayNightButton->activeSelf());
    // Both directions are covered, and the button changes only through the event, with the display
    // already open.
    for (bool shown : {true, false, true}) {
        settings->dayNightButton = shown;
        gm->OnSettingChange.Raise();
        EXPECT_EQ(hud.dayNightButton->activeSelf(), shown);
    }
    // Shown again, the display hears each hit once: two listeners would replay a flash that has run on.
    manager->ShowUIPanel("MainUI");
    Frame();
    EXPECT_EQ(player->OnHitEvent.ListenerCount(), 1u);
    EXPECT_EQ(gm->OnSettingChange.ListenerCount(), 1u);
}

// FadeOut covers the screen and calls back once it is covered; FadeIn uncovers it and calls back
// once it is clear. With the time scale at 0, scaled time stands still, so neither could finish if
// it were not run on real time.
TEST_F(MainScreenTest, FadesCallBackCrosswiseOnRealTimeWhileTheGameIsPaused) {
    gm->ChangeGameState(GameState::Pause);
    ASSERT_EQ(Time::timeScale(), 0);
    auto& transition = *fade->screenTransition;
    std::vector<std::string> calls;
    // Makes a callback owned by the test that notes its name. The order and number of names in
    // `calls` then show which callbacks ran and how often.
    const auto step = [&](const char* name) {
        return OwnedFn<void()>(*this, [&calls, name] { calls.push_back(name); });
    };

    // Called twice before the cover ends: only the callback stored last runs, once.
    fade->FadeOut(step("first cover"));
    Frames(10);
    // Starts the uncover from inside the cover's own callback, so the second fade must be able to
    // begin while the first one is reporting its end.
    fade->FadeOut(OwnedFn<void()>(*this, [&] {
        calls.push_back("covered");
        fade->FadeIn(step("uncovered"));
    }));
    EXPECT_TRUE(calls.empty()) << "nothing is called back during the call";
    Seconds(transition.coverTime);
    // The exact list rules out both a late "first cover" and a second "covered".
    EXPECT_EQ(calls, (std::vector<std::string>{"covered"}));
    EXPECT_EQ(transition.Coverage(), 1);
    EXPECT_TRUE(transition.cover->gameObject().activeSelf());
    Seconds(transition.uncoverTime);
    EXPECT_EQ(calls, (std::vector<std::string>{"covered", "uncovered"}));
    EXPECT_EQ(transition.Coverage(), 0);
    EXPECT_FALSE(transition.cover->gameObject().activeSelf()) << "an uncovered screen takes no touches";
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(MainScreenTest, TheControlsAreHiddenWhileTheFlagHasAHolder) {
    // Paused before the controls start: starting them keeps them hidden.
    gm->ChangeGameState(GameState::Pause);
    controls->Init();
    EXPECT_FALSE(ControlsShown());
    // The controls start hidden here, and each step changes what is expected, so a missed state
    // change cannot pass unnoticed. Title hides them just as Pause does.
    const struct {
        GameState state;
        bool shown;
    } steps[] = {{GameState::Gaming, true},
                 {GameState::Pause, false},
                 {GameState::Gaming, true},
                 {GameState::Title, false},
                 {GameState::Gaming, true}};
    for (const auto& s : steps) {
        gm->ChangeGameState(s.state);
        EXPECT_EQ(ControlsShown(), s.shown) << static_cast<int>(s.state);
    }
    // Any other holder hides them too, until it lets go.
    gm->hideInputCanvas->Add(*this);
    EXPECT_FALSE(ControlsShown());
    controls->Init();
    EXPECT_FALSE(ControlsShown()) << "starting again applies the flag as it stands";
    gm->hideInputCanvas->Remove(*this);
    EXPECT_TRUE(ControlsShown());
}

TEST_F(MainScreenTest, TheStickGraphicFollowsTheKnobAndSnapsBackWhenLetGo) {
    controls->Init();
    Transform& knob = *controls->transform().Find("Joystick/joyTrans");
    Transform& graphic = *controls->transform().Find("Joystick/JoyRenderer");
    // Taken before the first press, as the place the graphic must return to.
    const Vector3 rest = graphic.position();
    const Vector2 centre{rest.x, rest.y};
    const InputControl& stick = Gamepad::current()->leftStick();
    ASSERT_EQ(knob.localPosition(), Vector3{}) << "the knob rests at its local origin";

    feed->PressPointer(centre);
    Frame();
    feed->MovePointer(centre + Vector2{60, 0});
    Frames(2);
    EXPECT_NEAR(knob.localPosition().x, 60, 1e-3);
    EXPECT_NEAR(graphic.position().x, knob.position().x, 1e-3) << "the graphic follows the held knob";
    // The stick reads the knob's offset over its range of 100 pixels: 60 / 100 = 0.6.
    EXPECT_NEAR(stick.ReadVector2().x, 0.6f, 1e-4);
    // 500 pixels is five times the range. The knob stops at 100 and the stick reads 1, not 5.
    feed->MovePointer(centre + Vector2{0, 500});
    Frames(2);
    EXPECT_NEAR(knob.localPosition().y, 100, 1e-3) << "no further than its range";
    EXPECT_NEAR(stick.ReadVector2().y, 1, 1e-4);

    feed->ReleasePointer();
    Frames(2);
    EXPECT_EQ(knob.localPosition(), Vector3{});
    EXPECT_EQ(graphic.position(), Vector3(rest.x, rest.y, 0)) << "back where it stood when it was made";
    EXPECT_EQ(stick.ReadVector2(), Vector2{});

    // Hidden while held (a pause), the stick lets go: the player does not walk on behind a panel.
    feed->PressPointer(centre);
    Frame();
    feed->MovePointer(centre + Vector2{-80, 0});
    Frames(2);
    // The stick must be deflected first, or the zero after the pause would prove nothing. The
    // pointer is not released before that check, so the reset can only come from hiding the
    // controls.
    ASSERT_LT(stick.ReadVector2().x, 0);
    gm->ChangeGameState(GameState::Pause);
    Frame();
    EXPECT_EQ(stick.ReadVector2(), Vector2{});
    EXPECT_EQ(knob.localPosition(), Vector3{});
}

}  // namespace
