#pragma once
// The game-level test kit: a run of the game in a test scene, started by the game's own start-up steps
// (all of them, or the few a test names to start a partial world) and, when asked, with the game's own
// interface, its event system fed by hand. Every process-wide store is reset around each test (see
// EngineTest); a second run in one test is a restart of the program, which keeps what the save store
// wrote to the data folder.

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/input/InputDevice.h"
#include "engine/scene/Scene.h"
#include "game/core/GM.h"
#include "game/startup/Interface.h"
#include "game/startup/Startup.h"
#include "game/ui/UIManager.h"
#include "tests/support/TestWorld.h"

namespace testsupport {

struct GameRun {
    // The start-up steps the manager runs as it wakes, in the game's order.
    game::StartupSteps steps = game::StartupSteps::All();
    // The game's interface (GameTest::gameUi), its event system fed by hand (gameUi.feed).
    bool interface = false;
    // Of both random streams, so that a run repeats.
    int seed = 1;
};

class GameTest : public EngineTest {
protected:
    // One run of the program: a fresh scene with the game manager (`gm`), the interface when asked,
    // and what `level` adds, all before the scene loads; the manager's start-up runs as it loads. The
    // scene is live but no frame has run (the first is the start of play). The save store and the
    // language cache start again from the data folder, as in a new process.
    engine::Scene& StartRun(const GameRun& run, const std::function<void(engine::Scene&)>& level = {});

    // Registers the template of equipment without one of its own: the bag puts the starting items on.
    static void RegisterEmptyEquipmentTemplate();

    // Opens a panel through the interface's manager and steps the frame its template takes to arrive.
    template <class T>
    T& Open(const std::string& name, game::PanelArgs args = {}) {
        gameUi.manager->ShowUIPanel(name, std::move(args));
        Frame();
        T* panel = gameUi.manager->GetUIPanel<T>(name);
        EXPECT_NE(panel, nullptr) << name << " did not open";
        return *panel;
    }

    // At least `seconds` of real time, in whole frames of kFrame.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f))); }
    // A tap at the centre of `widget`'s rectangle, then its frame.
    void TapOn(const engine::Component& widget);
    // `key` pressed for a frame, then released for one.
    void PressKey(engine::Key key);

    game::GM* gm = nullptr;
    game::Interface gameUi;
};

}  // namespace testsupport
