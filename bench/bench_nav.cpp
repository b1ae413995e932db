// Path queries on a small level: 40 x 40 units of ground with 30 boxes. "find_path" plans a fresh path
// between two random points of the ground per query; "follow" is an agent's per-frame update while
// its destination drifts, as when it follows a walking target. Compare their queries_per_second.

#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"

namespace {

constexpr float kHalf = 20;
constexpr int kBoxes = 30;

void Build(engine::Scene& scene) {
    std::mt19937 gen(5);
    auto between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); };
    for (int i = 0; i < kBoxes; ++i) {
        engine::SceneObject& o = scene.CreateObject("box");
        const engine::Vector3 size{between(0.5f, 4), between(0.5f, 3), between(0.5f, 4)};
        o.transform().SetPosition({between(-kHalf, kHalf), size.y * 0.5f, between(-kHalf, kHalf)});
        o.transform().SetRotation(engine::Quaternion::Euler(0, between(0, 90), 0));
        o.AddComponent<engine::BoxCollider>().size = size;
    }
    scene.CreateObject("level").AddComponent<engine::NavMeshSurface>().size = {2 * kHalf, 10, 2 * kHalf};
}

std::string dataFolder;  // the run's own, made by main: the surface keeps its mesh there

const engine::NavMesh& LoadLevel() {
    engine::Engine::Reset();
    engine::Application::SetPersistentDataPath(dataFolder);
    engine::SceneManager::Register(0, "bench", Build);
    engine::SceneManager::LoadNow(0);
    auto* surface = engine::SceneManager::Active()->FindObjectOfType<engine::NavMeshSurface>();
    surface->Build();
    return surface->mesh();
}

// Points of the walkable ground, in pairs.
std::vector<engine::Vector3> Points(const engine::NavMesh& mesh) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> at(-kHalf, kHalf);
    std::vector<engine::Vector3> points;
    while (points.size() < 128)
        if (auto p = mesh.ClosestPoint({at(gen), 0, at(gen)}); p && p->y < 0.2f) points.push_back(*p);
    return points;
}

void Rate(benchmark::State& state, std::size_t corners) {
    state.counters["queries_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
}

void BM_FindPath(benchmark::State& state) {
    const engine::NavMesh& mesh = LoadLevel();
    const auto points = Points(mesh);
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        const engine::NavPath path =
            mesh.FindPath(points[i % points.size()], points[(i + 1) % points.size()]);
        i += 2;
        corners += path.corners.size();
        benchmark::DoNotOptimize(path.corners.data());
    }
    Rate(state, corners);
    engine::Engine::Reset();
}
BENCHMARK(BM_FindPath)->Name("find_path");

void BM_Follow(benchmark::State& state) {
    const engine::NavMesh& mesh = LoadLevel();
    const auto points = Points(mesh);
    engine::NavRoute route;
    std::size_t i = 0, corners = 0;
    for (auto _ : state) {
        // A new pair every 64 updates; between them the destination drifts 2 cm a frame.
        const std::size_t pair = (i / 64) * 2 % points.size();
        const engine::Vector3 drift{0.02f * static_cast<float>(i % 64), 0, 0};
        mesh.Plan(route, points[pair], points[pair + 1] + drift);
        ++i;
        corners += route.path.corners.size();
        benchmark::DoNotOptimize(route.path.corners.data());
    }
    Rate(state, corners);
    engine::Engine::Reset();
}
BENCHMARK(BM_Follow)->Name("follow");

}  // namespace

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "daynight-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    dataFolder = folder;
    const int code = bench::RunWithRatios(argc, argv, {});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
