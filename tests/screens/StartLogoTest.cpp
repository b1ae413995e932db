// The start logo in a launch scene, as its builder makes it, holding the main scene back on real
// time; and the login screen's pause and anti-addiction start before the first frame.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/core/GM.h"
#include "game/screens/IconPanel.h"
#include "game/screens/LoginPanel.h"
#include "game/services/AntiManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::GameState;
using game::IconPanel;

namespace {

constexpr int kMain = 1;

// Frames are 1/64 s and the logo starts on the first: 0.2 s later is frame 14, and 3 s after that
// frame 206, whose end lets the main scene activate.
constexpr int kAnimFrame = 14;
constexpr int kActivationFrame = 206;

class StartLogoTest : public testsupport::EngineTest {
protected:
    // A launch scene with a camera and the logo, adjusted by `edit`; a main scene with one object.
    void Start(const std::function<void(IconPanel&)>& edit) {
        SceneManager::Register(IconPanel::kLaunchScene, "Launch", [edit](Scene& s) {
            SceneObject& launchCamera = s.CreateObject("LaunchCamera");
            SceneObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<ui::Canvas>();
            IconPanel& icon = game::BuildIconPanel(canvas.transform(), kMain, &launchCamera);
            if (edit) edit(icon);
        });
        SceneManager::Register(kMain, "Main", [](Scene& s) { s.CreateObject("World"); });
        SceneManager::LoadNow(IconPanel::kLaunchScene);
        Scene& launch = *SceneManager::Active();
        logo = launch.FindObjectOfType<IconPanel>(true);
        camera = launch.Find("LaunchCamera");
        frame = 0;
    }
    void Step() {
        Frame();
        ++frame;
        if (!mainAt && SceneManager::GetSceneByBuildIndex(kMain)) mainAt = frame;
    }
    static bool Loaded(int index) { return SceneManager::GetSceneByBuildIndex(index) != nullptr; }

    Handle<IconPanel> logo;
    Handle<SceneObject> camera;
    int frame = 0;
    std::optional<int> mainAt;
};

TEST_F(StartLogoTest, TheMainSceneWaitsForTheLogosRealTimeHoweverFastItLoads) {
    for (const bool autoClose : {true, false}) {
        SCOPED_TRACE(autoClose ? "closing itself" : "staying");
        mainAt.reset();
        Start([autoClose](IconPanel& icon) { icon.autoClose = autoClose; });
        ASSERT_TRUE(logo);
        Time::SetTimeScale(0);  // a frozen world does not hold the logo
        while (frame < kAnimFrame - 1) Step();
        EXPECT_TRUE(IconPanel::alreadyShow);
        EXPECT_EQ(logo->anim->speed, 0.0f) << "the first frame is held";
        Step();
        EXPECT_EQ(logo->anim->speed, 1.0f);
        while (frame < kActivationFrame + 30) Step();
        EXPECT_EQ(mainAt, kActivationFrame);
        EXPECT_EQ(SceneManager::Active()->name(), "Main");
        EXPECT_EQ(Loaded(IconPanel::kLaunchScene), !autoClose);
        if (!autoClose) {
            EXPECT_TRUE(logo->gameObject().activeSelf()) << "the logo stays on screen";
            EXPECT_TRUE(camera->activeSelf());
        }
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        Engine::Reset();
    }
}

TEST_F(StartLogoTest, ALogoOutsideALaunchSceneRunsOnlyWhenShownAndThenClosesWithoutLoading) {
    Start([](IconPanel& icon) { icon.isOtherScene = false; });
    while (frame < kActivationFrame + 30) Step();
    EXPECT_FALSE(IconPanel::alreadyShow);
    EXPECT_TRUE(logo->gameObject().activeSelf());
    EXPECT_EQ(logo->anim->speed, 1.0f);

    std::optional<int> calledAt;
    logo->closeCallBack.Add(*this, [&] { calledAt = frame + 1; });
    const int shownAt = frame;
    logo->Show();
    while (frame < shownAt + kActivationFrame + 10) Step();
    // Shown between frames, its time counts from the end of the last one rather than from frame 1.
    EXPECT_EQ(calledAt, shownAt + kActivationFrame - 1);
    EXPECT_FALSE(logo->gameObject().activeSelf());
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_FALSE(mainAt);
    EXPECT_TRUE(Loaded(IconPanel::kLaunchScene));
}

// Counts the starts it is asked for and whether a handler was there to hear them.
class CountingAnti : public game::AntiManagerForNoAnti {
public:
    testsupport::Recorder* rec = nullptr;
    void StartGame() override {
        if (rec) rec->Add(std::string("anti start") + (successEvent.HasListeners() ? " heard" : " unheard"));
        AntiManagerForNoAnti::StartGame();
    }
};

class LoginPanelTest : public testsupport::EngineTest {};

TEST_F(LoginPanelTest, TheLoginPausesAndStartsPlayBeforeTheFirstFrameAndItsOrderDecidesTheState) {
    const struct {
        const char* what;
        int priority;  // the game manager's is 1'000'000
        GameState after;
    } cases[] = {
        {"before the game manager", 1'000'001, GameState::Gaming},
        {"after the game manager", 0, GameState::Pause},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec.Clear();
        LoadScene([&](Scene& s) {
            auto& gm = s.CreateObject("GM").AddComponent<game::GM>();
            auto anti = std::make_shared<CountingAnti>();
            anti->rec = &rec;
            gm.antiManager = anti;
            s.CreateObject("LoginPanel").AddComponent<game::LoginPanel>().executionPriority = c.priority;
        });
        EXPECT_TRUE(rec.Events().empty()) << "nothing before the first frame";
        Frame();
        EXPECT_EQ(rec.Events(), std::vector<std::string>{"anti start heard"});
        EXPECT_EQ(game::GM::ins->currentGameState, c.after);
        EXPECT_EQ(Time::timeScale(), c.after == GameState::Pause ? 0.0f : 1.0f);
        Engine::Reset();
    }

    // Without a game manager there is nothing to pause or to ask.
    LoadScene([](Scene& s) { s.CreateObject("LoginPanel").AddComponent<game::LoginPanel>(); });
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LoginPanel: there is no game manager"));
}

}  // namespace
