// One behaviour-tree tick, per node: a composite over N trivial leaves, ticked as the frame ticks
// trees. "running" keeps every leaf running (one update each per tick); "completing" ends every leaf
// in its start, so each tick starts and stops them all and the tree starts over at the next tick.
// The per_node column is the tick's time over its node count.

#include <string>

#include "bench/BenchMain.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeOwner.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"

namespace {

class Busy : public engine::ActionTask {
public:
    int updates = 0;

protected:
    void OnUpdate() override { ++updates; }
};

class Quick : public engine::ActionTask {
protected:
    void OnStart() override { EndAction(true); }
};

std::string TreeOf(const std::string& composite, const std::string& leaf, int leaves) {
    std::string children;
    for (int i = 0; i < leaves; ++i)
        children += std::string(i ? ", " : "") + R"({"task": ")" + leaf + R"("})";
    return R"({"root": {"type": ")" + composite + R"(", "children": [)" + children + "]}}";
}

void BM_Tick(benchmark::State& state, const std::string& composite, const std::string& leaf) {
    const int leaves = static_cast<int>(state.range(0));
    engine::Engine::Reset();
    engine::TaskRegistry::Register<Busy>("Busy");
    engine::TaskRegistry::Register<Quick>("Quick");
    auto tree = engine::BehaviourTree::Parse(TreeOf(composite, leaf, leaves), "bench.json");
    engine::SceneManager::Register(0, "bench", [tree](engine::Scene& s) {
        s.CreateObject("agent").AddComponent<engine::BehaviourTreeOwner>().SetGraph(tree);
    });
    engine::SceneManager::LoadNow(0);
    engine::SceneManager::Active()->FindObjectOfType<engine::BehaviourTreeOwner>()->StartTree();
    engine::Engine::Step(1.0f / 60);  // the first tick, and a scaled frame time for the ticks below
    for (auto _ : state) engine::BehaviourTreeOwner::TickAll();
    state.counters["per_node"] = benchmark::Counter(
        leaves + 1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Engine::Reset();
}
BENCHMARK_CAPTURE(BM_Tick, running, std::string("Parallel"), std::string("Busy"))
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000);
BENCHMARK_CAPTURE(BM_Tick, completing, std::string("Sequence"), std::string("Quick"))
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {});
}
