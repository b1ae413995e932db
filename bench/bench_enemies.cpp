// The enemies' costs:
// - a frame of a level with 100, 200, 400 and 800 enemies hunting the player (the melee night tree: each
//   chases the player through the navigation mesh and swings when it is close, or wanders about its
//   post while the player is beyond its sight), as a share of a 16.7 ms frame, and the larger counts
//   against 100: the level grows at the same density, so a linear cost grows with the count;
// - one tick of those 100 trees, per node of the tree;
// - the start-up to Gaming with 100 enemies registered against the same start-up with none.
// Enemies are the demo level's (app/DemoEnemies), their trees the files under assets/AI.

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/DemoEnemies.h"
#include "app/GameStartup.h"
#include "bench/BenchMain.h"
#include "engine/ai/BehaviourTreeOwner.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/io/KeyValueStore.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"
#include "game/actors/ActorBase.h"
#include "game/actors/ActorControllerBase.h"
#include "game/actors/EnemyManager.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerValue.h"
#include "game/ai/EnemyTasks.h"
#include "game/core/DayNightState.h"
#include "game/core/GM.h"
#include "game/save/MapSaveData.h"
#include "game/save/SaveManager.h"
#include "game/startup/Startup.h"

namespace {

constexpr int kEnemies = 100;
constexpr float kSpacing = 1.6f;
constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kFrameScene = 0;
constexpr int kStartScene = 1;

std::string dataFolder;  // the run's own, made by main

// A fresh engine whose saves go to the run's folder (the engine's reset points them at the working
// folder).
void ResetEngine() {
    engine::Engine::Reset();
    engine::Application::SetPersistentDataPath(dataFolder);
}

// The world is at night: the enemies run their night trees.
class Night : public engine::Component, public game::DayNightState {
public:
    bool IsDay() const override { return false; }
    game::VoidNullFunction& DayChangeEvent() override { return changed; }
    game::VoidNullFunction changed;
};

// The player: an actor on a mover that the enemies cannot kill.
game::PlayerActor& BuildPlayer(engine::Scene& s, game::GM& gm) {
    engine::SceneObject& o = s.CreateObject("Player");
    o.SetLayer(gm.usefulAssets.hitLayerInt);
    o.transform().SetPosition({0, 1, 0});
    o.AddComponent<engine::CharacterController>();
    auto& value = o.AddComponent<game::PlayerValue>();
    value.maxHealth = 1e9f;
    auto& player = o.AddComponent<game::PlayerActor>();
    player.actorValue = &value;
    player.currentHealth = 1e9f;
    player.actorController = &o.AddComponent<game::ActorControllerBase>();
    gm.playerActor = &player;
    return player;
}

// Melee enemies on a square grid around the player; 100 of them are all within the night tree's chasing
// distance.
void BuildHunters(engine::Scene& s, game::GM& gm, int count) {
    const int kSide = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const app::EnemyKind melee = app::LoadEnemyTables().Kind("Melee");
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % kSide) - (kSide - 1) * 0.5f) * kSpacing;
        const float z = (static_cast<float>(i / kSide) - (kSide - 1) * 0.5f) * kSpacing;
        app::BuildEnemy(s, gm, melee, "Hunter" + std::to_string(i), {x + 0.8f, 0, z + 0.8f});
    }
}

// The frame's level: the pools and the world state made directly, the player, the hunters and their
// manager, and the navigation mesh; then a second of frames so that every tree is under way.
int huntEnemies = kEnemies;

void LoadHunt(int count) {
    huntEnemies = count;
    ResetEngine();
    engine::SceneManager::Register(kFrameScene, "hunt", [](engine::Scene& s) {
        game::GM& gm = s.CreateObject("GM").AddComponent<game::GM>();
        s.CreateObject("Night").AddComponent<Night>();
        BuildPlayer(s, gm);
        game::RegisterEnemyTasks();
        BuildHunters(s, gm, huntEnemies);
        gm.enemyManager = &s.CreateObject("EnemyManager").AddComponent<game::EnemyManager>();
        app::BuildNavigation(s);
    });
    engine::SceneManager::LoadNow(kFrameScene);
    game::GM& gm = *game::GM::ins;
    game::RunStartup(gm, {game::StartupStep::PoolsAndAudio, game::StartupStep::ObjectPools,
                          game::StartupStep::OwnerFlags});
    gm.sceneSaveData = std::make_shared<game::MapSaveData>();
    dynamic_cast<game::EnemyManager&>(*gm.enemyManager).Init();
    engine::Engine::StepFrames(60, kFrameSeconds);
}

void BM_HuntFrame(benchmark::State& state) {
    LoadHunt(static_cast<int>(state.range(0)));
    for (auto _ : state) engine::Engine::Step(kFrameSeconds);
    ResetEngine();
}
BENCHMARK(BM_HuntFrame)
    ->Name("hunt_frame")
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_TreeTick(benchmark::State& state) {
    LoadHunt(kEnemies);
    std::size_t nodes = 0;
    for (const auto* owner : engine::SceneManager::Active()->FindObjectsOfType<engine::BehaviourTreeOwner>())
        nodes += owner->graph()->nodes().size();
    for (auto _ : state) engine::BehaviourTreeOwner::TickAll();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(nodes));
    ResetEngine();
}
BENCHMARK(BM_TreeTick)->Name("tree_tick")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The game's own start-up (GameStartup over the run's data folder) of a scene with the enemy manager
// and `count` enemies, up to the first frame, which starts play.
int startEnemies = 0;

void BM_StartUp(benchmark::State& state) {
    startEnemies = static_cast<int>(state.range(0));
    ResetEngine();
    engine::SceneManager::Register(kStartScene, "start", [](engine::Scene& s) {
        game::GM& gm = s.CreateObject("GM").AddComponent<game::GM>();
        gm.boot = std::make_shared<app::GameStartup>();
        gm.usefulAssets.langAsset = engine::Assets::LoadText("Lang/Mutilang.json");
        gm.usefulAssets.itemConfig = engine::Assets::LoadText("Item/itemConfig.json");
        gm.usefulAssets.taskMap = engine::Assets::LoadText("Task/taskMap.json");
        s.CreateObject("Night").AddComponent<Night>();
        BuildPlayer(s, gm);
        game::RegisterEnemyTasks();
        BuildHunters(s, gm, startEnemies);
        gm.enemyManager = &s.CreateObject("EnemyManager").AddComponent<game::EnemyManager>();
        app::BuildNavigation(s);
    });
    for (auto _ : state) {
        game::SaveManager::Reset();
        engine::SceneManager::LoadNow(kStartScene);
        engine::Engine::Step(kFrameSeconds);
        if (game::GM::ins->currentGameState != game::GameState::Gaming) state.SkipWithError("not Gaming");
    }
    ResetEngine();
}
BENCHMARK(BM_StartUp)->Name("start_up")->Arg(0)->Arg(kEnemies)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "daynight-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    dataFolder = folder;
    engine::Log::SetConsoleEnabled(false);

    std::vector<bench::Ratio> ratios{{"start-up to Gaming with 100 enemies / with none",
                                      "start_up/100/real_time", "start_up/0/real_time"}};
    std::vector<bench::FrameShare> shares;
    const std::pair<int, const char*> counts[] = {{100, "at most 3%"}, {200, ""}, {400, ""}, {800, ""}};
    const std::pair<int, const char*> growth[] = {
        {200, "at most 2.2x"}, {400, "at most 4.5x"}, {800, "at most 9x"}};
    for (const auto& [count, target] : counts)
        shares.push_back(
            {"a frame of " + std::to_string(count) + " enemies hunting the player, share of a 16.7 ms frame",
             "hunt_frame/" + std::to_string(count) + "/real_time", target});
    for (const auto& [count, target] : growth)
        ratios.push_back({"a frame of " + std::to_string(count) + " hunting enemies / of 100",
                          "hunt_frame/" + std::to_string(count) + "/real_time", "hunt_frame/100/real_time",
                          target});
    const int code = bench::RunWithRatios(
        argc, argv, ratios, {{"one tree tick, per node of the 100 trees", "tree_tick/real_time"}}, shares);

    game::SaveManager::Reset();
    engine::SaveStore::Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
