// A frame of 100 actors, each swinging a continuous attack area every frame, reported as a share of a
// 16.7 ms frame. The actors stand on a 10 x 10 grid in a checkerboard of two groups, so each area
// reaches the four neighbours of the other group: every actor takes one hit a frame (its damage
// number and its flash included) and refuses the other three. The "idle" row is the same scene with
// the areas switched off.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/render/DamageNumber.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"
#include "game/actors/ActorBase.h"
#include "game/actors/ActorControllerBase.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/AttackObject.h"
#include "game/core/GM.h"
#include "game/startup/Startup.h"

namespace {

constexpr int kSide = 10;  // actors per grid row
constexpr float kSpacing = 1.5f;
constexpr int kHitLayer = 7;
constexpr float kFrameSeconds = 1.0f / 60;

struct World {
    std::shared_ptr<engine::Prototype> damageText = engine::Prototype::Make(
        "DamageText", [](engine::SceneObject& o) { o.AddComponent<engine::DamageNumber>(); });
    std::vector<game::ActorBase*> actors;
    std::vector<game::AttackObject*> areas;
};

void BuildActor(engine::Scene& scene, World& world, int row, int column) {
    engine::SceneObject& o = scene.CreateObject("actor");
    o.SetLayer(kHitLayer);
    o.transform().SetPosition({static_cast<float>(column) * kSpacing, 0, static_cast<float>(row) * kSpacing});
    o.AddComponent<engine::SphereCollider>().radius = 0.4f;
    auto& value = o.AddComponent<game::ActorValue>();
    value.group = (row + column) % 2 == 0 ? game::Group::Friendly : game::Group::Enemy;
    value.maxHealth = 1e9f;
    value.damage = 1;
    auto& actor = o.AddComponent<game::ActorBase>();
    actor.actorValue = &value;
    actor.actorController = &o.AddComponent<game::ActorControllerBase>();
    engine::SceneObject& model = scene.CreateObject("Model", &o.transform());
    model.AddComponent<engine::MeshRenderer>();
    actor.actorRenderer = &model.AddComponent<game::ActorRenderer>();
    engine::SceneObject& areaObject = scene.CreateObject("Area", &o.transform());
    auto& sphere = areaObject.AddComponent<engine::SphereCollider>();
    sphere.radius = 1.2f;
    auto& area = areaObject.AddComponent<game::AttackObject>();
    area.attackRangeSphere = &sphere;
    area.actor = &actor;
    world.actors.push_back(&actor);
    world.areas.push_back(&area);
}

// Loads the scene, starts it and lets the flashes reach their steady number.
void Load(World& world, bool swinging) {
    engine::Engine::Reset();
    engine::SceneManager::Register(0, "bench", [&world](engine::Scene& s) {
        game::GM& gm = s.CreateObject("GM").AddComponent<game::GM>();
        gm.usefulAssets.ActorHitLayer = 1 << kHitLayer;
        gm.usefulAssets.damageText = world.damageText;
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column) BuildActor(s, world, row, column);
    });
    engine::SceneManager::LoadNow(0);
    game::GM& gm = *game::GM::ins;
    game::RunStartup(gm, {game::StartupStep::PoolsAndAudio, game::StartupStep::ObjectPools,
                          game::StartupStep::OwnerFlags});
    for (game::ActorBase* a : world.actors) a->Init();
    for (game::AttackObject* a : world.areas) a->updateAttack = swinging;
    engine::Engine::StepFrames(60, kFrameSeconds);
}

void RunFrames(benchmark::State& state, bool swinging) {
    World world;
    Load(world, swinging);
    const auto* numbers = world.damageText->Root().GetComponent<engine::DamageNumber>();
    const std::size_t before = numbers->spawnCount();
    for (auto _ : state) engine::Engine::Step(kFrameSeconds);
    state.counters["hits/frame"] =
        static_cast<double>(numbers->spawnCount() - before) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}

void BM_CombatFrame(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_CombatFrame)->Name("combat_frame")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_IdleFrame(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_IdleFrame)->Name("idle_frame")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv, {{"combat frame / idle frame", "combat_frame/real_time", "idle_frame/real_time"}}, {},
        {{"100 actors swinging every frame, share of a 16.7 ms frame", "combat_frame/real_time"}});
}
