// OverlapSphere over 1,000 colliders against a plain loop of the same shape tests over the same
// colliders, and over 10,000 colliders spread at the same density (a level ten times as large)
// against 1,000: a query's cost should follow what is near it, not how large the level is.

#include <cmath>
#include <random>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"

namespace {

constexpr int kColliders = 1000;
constexpr float kQueryRadius = 3;
constexpr float kHalfSide = 30;  // of the square that holds 1,000 colliders

int colliderCount = kColliders;
// Half the side of the square that holds `colliderCount` colliders at the density of 1,000 over
// 60 x 60 units.
float HalfSide() {
    return kHalfSide * std::sqrt(static_cast<float>(colliderCount) / kColliders);
}

// A level-like spread: spheres, turned boxes and capsules over the square, a third of them on child
// objects, on eight layers.
void Build(engine::Scene& scene) {
    const float half = HalfSide();
    std::mt19937 gen(7);
    auto between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); };
    std::vector<engine::Transform*> parents;
    for (int i = 0; i < colliderCount; ++i) {
        engine::Transform* parent =
            i % 3 == 2 && !parents.empty() ? parents[static_cast<std::size_t>(i) % parents.size()] : nullptr;
        engine::SceneObject& o = scene.CreateObject("c", parent);
        if (!parent) parents.push_back(&o.transform());
        o.SetLayer(i % 8);
        o.transform().SetPosition({between(-half, half), between(0, 4), between(-half, half)});
        o.transform().SetRotation(engine::Quaternion::Euler(0, between(0, 360), 0));
        switch (i % 3) {
            case 0:
                o.AddComponent<engine::SphereCollider>().radius = between(0.3f, 1.5f);
                break;
            case 1:
                o.AddComponent<engine::BoxCollider>().size = {between(0.5f, 3), between(0.5f, 3),
                                                              between(0.5f, 3)};
                break;
            default:
                o.AddComponent<engine::CapsuleCollider>().height = between(1, 3);
                break;
        }
    }
}

std::vector<engine::Vector3> QueryPoints() {
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> at(-HalfSide(), HalfSide());
    std::vector<engine::Vector3> points;
    for (int i = 0; i < 64; ++i) points.push_back({at(gen), 1, at(gen)});
    return points;
}

void LoadScene(int count) {
    colliderCount = count;
    engine::Engine::Reset();
    engine::SceneManager::Register(0, "bench", Build);
    engine::SceneManager::LoadNow(0);
}

void BM_OverlapSphere(benchmark::State& state) {
    LoadScene(static_cast<int>(state.range(0)));
    const auto points = QueryPoints();
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        auto hits = engine::Physics::OverlapSphere(points[i++ % points.size()], kQueryRadius);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_OverlapSphere)->Name("overlap_sphere")->Arg(kColliders)->Arg(10 * kColliders);

// The same colliders in the same order, each shape read from its transform and tested, nothing else.
void BM_Baseline(benchmark::State& state) {
    LoadScene(kColliders);
    const auto points = QueryPoints();
    const std::vector<engine::Collider*> colliders =
        engine::SceneManager::Active()->FindObjectsOfType<engine::Collider>();
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const engine::Shape query = engine::Shape::Sphere(points[i++ % points.size()], kQueryRadius);
        std::vector<engine::Collider*> hits;
        for (engine::Collider* c : colliders)
            if (engine::Overlaps(query, c->WorldShape())) hits.push_back(c);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_Baseline)->Name("baseline");

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"OverlapSphere / baseline at 1000 colliders", "overlap_sphere/1000", "baseline", "at most 1.5x"},
         {"OverlapSphere at 10000 colliders / at 1000, at the same density", "overlap_sphere/10000",
          "overlap_sphere/1000", "at most 2x"}});
}
