// Scenes loaded beside others: the held activation, the progress it reports, unloading, and which
// scene is active.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/Probe.h"

using namespace engine;
using namespace testsupport;
using ::testing::ElementsAre;

namespace {

constexpr int kLaunch = 0;
constexpr int kMain = 1;

// Makes an object from a template at its creation step, through the shorthand that has no scene at
// hand, as a game manager's start-up does.
struct MakesAtAwake : Component {
    // A default-constructed component makes its own empty template; a copied one shares the
    // template through the pointer.
    std::shared_ptr<Prototype> made = Prototype::Make("Made", [](SceneObject&) {});
    MakesAtAwake() = default;
    MakesAtAwake(const MakesAtAwake&) = default;

protected:
    void Awake() override { Instantiate(made->Root()); }
};

class SceneLoadingTest : public EngineTest {
protected:
    // The builders capture the fixture, so they may run only while it lives. A frame runs after
    // the load so that Launch's wake and Start entries are past, and the clear then hands the test
    // an empty recorder.
    SceneLoadingTest() {
        SceneManager::Register(kLaunch, "Launch",
                               [this](Scene& s) { AddProbe(s.CreateObject("logo"), rec, "launch"); });
        SceneManager::Register(kMain, "Main", [this](Scene& s) {
            AddProbe(s.CreateObject("world"), rec, "main");
            s.CreateObject("maker").AddComponent<MakesAtAwake>();
        });
        SceneManager::LoadNow(kLaunch);
        Frame();
        rec.Clear();
    }

    // Tells that an entry exists, not when it came or how often.
    bool Saw(const std::string& what) const {
        return std::find(rec.Events().begin(), rec.Events().end(), what) != rec.Events().end();
    }
    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (Scene* s : SceneManager::Loaded()) names.push_back(s->name());
        return names;
    }
};

TEST_F(SceneLoadingTest, AHeldLoadStopsAtNinetyPercentAndActivatesAtTheFrameEndAfterItsRelease) {
    AsyncOperationPtr load = SceneManager::LoadAdditiveAsync(kMain);
    ASSERT_TRUE(load);
    // Must be set before the first frame: a load that is not held is done after one frame, as the
    // next test shows.
    load->allowSceneActivation = false;
    EXPECT_EQ(load->progress(), 0.0f) << "nothing loads inside the call";

    // Many frames, not one, show that 0.9 is where a held load stays and not a value it passes
    // through.
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        ASSERT_FLOAT_EQ(load->progress(), 0.9f) << "frame " << frame;
        ASSERT_FALSE(load->isDone());
    }
    EXPECT_FALSE(Saw("main.Awake")) << "nothing of a held scene wakes";
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(kMain), nullptr);
    EXPECT_EQ(SceneManager::Active()->name(), "Launch");

    load->allowSceneActivation = true;
    EXPECT_FALSE(load->isDone()) << "the release takes effect at a frame end";
    rec.Clear();
    Frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    // The activation comes after the frame's own steps; the new scene starts on the next frame.
    EXPECT_THAT(rec.Events(),
                ElementsAre("launch.Update", "launch.LateUpdate", "main.Awake", "main.OnEnable"));
    EXPECT_THAT(LoadedNames(), ElementsAre("Launch", "Main"));
    // The additive scene becomes the active one when it activates; while it was held, Launch kept
    // that place.
    EXPECT_EQ(SceneManager::Active()->name(), "Main");

    rec.Clear();
    Frame();
    // Both scenes share one pass for updates and one for late updates, with the older Launch probe
    // first in each. Main's Start comes before the whole update pass.
    EXPECT_THAT(rec.Events(), ElementsAre("main.Start", "launch.Update", "main.Update", "launch.LateUpdate",
                                          "main.LateUpdate"));
}

TEST_F(SceneLoadingTest, UnloadingEndsTheSceneAndLeavesTheOthersRunning) {
    AsyncOperationPtr load = SceneManager::LoadAdditiveAsync(kMain);
    // With no hold set, one frame is enough to load and activate the scene.
    Frame();
    ASSERT_TRUE(load->isDone());
    Scene* main = SceneManager::GetSceneByBuildIndex(kMain);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->FindObjectsOfType<MakesAtAwake>().size(), 1u);

    AsyncOperationPtr unload = SceneManager::UnloadAsync(kLaunch);
    ASSERT_TRUE(unload);
    EXPECT_FALSE(unload->isDone());
    // The request alone changes nothing; both scenes stay loaded until the frame has run.
    EXPECT_EQ(SceneManager::Loaded().size(), 2u);
    rec.Clear();
    Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_TRUE(Saw("launch.OnDestroy"));
    EXPECT_THAT(LoadedNames(), ElementsAre("Main"));
    EXPECT_EQ(SceneManager::Active(), main);
    // What the main scene made at its creation step went into it, not into the scene unloaded.
    EXPECT_NE(main->Find("Made(Clone)"), nullptr);

    rec.Clear();
    Frame();
    EXPECT_THAT(rec.Events(), ElementsAre("main.Update", "main.LateUpdate"));

    // The last scene stays: the program would have none left.
    EXPECT_EQ(SceneManager::UnloadAsync(kMain), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is the only one loaded"));
    // Launch is registered but no longer loaded, and it is the loaded scenes that count here, so
    // the request is refused with an error and a null operation.
    EXPECT_EQ(SceneManager::UnloadAsync(kLaunch), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no loaded scene with build index 0"));
    EXPECT_EQ(SceneManager::LoadAdditiveAsync(7), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene with build index 7"));
    // A frame passes before the last check, so a refused request that had still queued some work
    // would show in the list.
    Frame();
    EXPECT_THAT(LoadedNames(), ElementsAre("Main"));
}

TEST_F(SceneLoadingTest, UnloadingTheActiveSceneActivatesTheLastLoadedAndASingleLoadReplacesThemAll) {
    SceneManager::LoadAdditiveAsync(kMain);
    Frame();
    ASSERT_EQ(SceneManager::Active()->name(), "Main");
    // Main is the active scene here, so its unloading forces a new choice, and Launch is the one
    // left to take over.
    SceneManager::UnloadAsync(kMain);
    Frame();
    EXPECT_THAT(LoadedNames(), ElementsAre("Launch"));
    EXPECT_EQ(SceneManager::Active()->name(), "Launch");

    SceneManager::LoadAdditiveAsync(kMain);
    Frame();
    // Main was already destroyed once in this test. Without this clear, the main.OnDestroy looked
    // for below could be the entry from that earlier unload.
    rec.Clear();
    // A single load replaces the loaded Launch too: its old probe gets OnDestroy, and the one
    // Launch left in the list is the new scene.
    SceneManager::Load(kLaunch);
    Frame();
    EXPECT_TRUE(Saw("launch.OnDestroy"));
    EXPECT_TRUE(Saw("main.OnDestroy"));
    EXPECT_THAT(LoadedNames(), ElementsAre("Launch"));
}

}  // namespace
