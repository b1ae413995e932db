// OverlapSphere over 1,000 colliders against a plain loop of the same shape tests over the same
// colliders. Compare the "overlap_sphere" and "baseline" rows.

#include <random>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"

namespace {

// Both rows time work over this many colliders, and the ratio title in main() spells out 1000, so
// change the two together.
constexpr int kColliders = 1000;
constexpr float kQueryRadius = 3;

// A level-like spread: spheres, turned boxes and capsules over 60 x 60 units, a third of them on child
// objects, on eight layers.
void Build(engine::Scene& scene) {
    // The fixed seed gives the same draws on every call, so each benchmark measures the same
    // scene.
    std::mt19937 gen(7);
    auto between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); };
    std::vector<engine::Transform*> parents;
    for (int i = 0; i < kColliders; ++i) {
        // Every third object becomes a child, and only roots enter the list, so the hierarchy is
        // one level deep. For i = 5 the list holds objects 0, 1, 3 and 4, and 5 % 4 = 1 picks
        // object 1.
        engine::Transform* parent =
            i % 3 == 2 && !parents.empty() ? parents[static_cast<std::size_t>(i) % parents.size()] : nullptr;
        engine::SceneObject& o = scene.CreateObject("c", parent);
        if (!parent) parents.push_back(&o.transform());
        o.SetLayer(i % 8);
        o.transform().SetPosition({between(-30, 30), between(0, 4), between(-30, 30)});
        o.transform().SetRotation(engine::Quaternion::Euler(0, between(0, 360), 0));
        // The remainder that chose the parent also picks the shape, so the children are the
        // capsules: 334 spheres, 333 boxes and 333 capsules.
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

// A separate seeded generator keeps the points independent of how many draws Build makes, and both
// benchmarks get the same 64.
std::vector<engine::Vector3> QueryPoints() {
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> at(-30, 30);
    std::vector<engine::Vector3> points;
    for (int i = 0; i < 64; ++i) points.push_back({at(gen), 1, at(gen)});
    return points;
}

void LoadScene() {
    engine::Engine::Reset();
    engine::SceneManager::Register(0, "bench", Build);
    engine::SceneManager::LoadNow(0);
}

void BM_OverlapSphere(benchmark::State& state) {
    LoadScene();
    const auto points = QueryPoints();
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // The index wraps, so query 64 uses point 0 again.
        auto hits = engine::Physics::OverlapSphere(points[i++ % points.size()], kQueryRadius);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    // An average per query, because the two rows run different numbers of iterations. Small
    // differences can come from runs that stop partway through the 64 points.
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    engine::Engine::Reset();
}
BENCHMARK(BM_OverlapSphere)->Name("overlap_sphere");

// The same colliders in the same order, each shape read from its transform and tested, nothing else.
void BM_Baseline(benchmark::State& state) {
    LoadScene();
    const auto points = QueryPoints();
    // Collected once outside the timed loop, so the baseline pays for the shape tests and not for
    // finding the colliders.
    const std::vector<engine::Collider*> colliders =
        engine::SceneManager::Active()->FindObjectsOfType<engine::Collider>();
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const engine::Shape query = engine::Shape::Sphere(points[i++ % points.size()], kQueryRadius);
        // A fresh vector per query makes the baseline pay for growing a result list too.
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
    // The second and third strings must match the names given with Name() above.
    return bench::RunWithRatios(
        argc, argv,
        {{"OverlapSphere / baseline at 1000 colliders", "overlap_sphere", "baseline", "at most 1.5x"}});
}
