// The frame step against a plain loop of virtual calls over the same components, and the per-frame
// cost of routines that wait and of routines resumed every frame.

#include <vector>

#include "bench/BenchMain.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"
#include "engine/time/Routine.h"

// Outside the anonymous namespace, so the compiler cannot prove the call targets and must really
// dispatch them, as the engine does.
struct Spinner : engine::Component {
    static constexpr bool kUpdates = true;
    float angle = 0;
    // The baseline's entry: the same work as Update, through a virtual call.
    virtual void Spin() { angle += 0.5f; }

protected:
    void Update() override { angle += 0.5f; }
};

namespace {

void BuildSpinners(engine::Scene& scene, int objects) {
    for (int i = 0; i < objects; ++i) {
        engine::SceneObject& o = scene.CreateObject("o");
        for (int c = 0; c < 3; ++c) o.AddComponent<Spinner>();
    }
}

void LoadScene(int objects) {
    engine::Engine::Reset();
    engine::SceneManager::Register(0, "bench", [objects](engine::Scene& s) { BuildSpinners(s, objects); });
    engine::SceneManager::LoadNow(0);
    engine::Engine::Step(1.0f / 60);  // starts every component
}

void BM_FrameStep(benchmark::State& state) {
    LoadScene(static_cast<int>(state.range(0)));
    for (auto _ : state) engine::Engine::Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameStep)->Name("frame")->Arg(1000)->Arg(10000);

// A loop of virtual calls over the same components, in the same order.
void BM_VirtualBaseline(benchmark::State& state) {
    LoadScene(static_cast<int>(state.range(0)));
    std::vector<Spinner*> spinners = engine::SceneManager::Active()->FindObjectsOfType<Spinner>();
    for (auto _ : state) {
        for (Spinner* s : spinners) s->Spin();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
    engine::Engine::Reset();
}
BENCHMARK(BM_VirtualBaseline)->Name("baseline")->Arg(1000)->Arg(10000);

// Routines on one host that wait for a time that never comes: the cost of a waiting routine's check.
engine::Routine WaitLong() {
    co_await engine::WaitForSeconds{1e9f};
}

// Routines resumed every frame: the check, the resume and the wait set again.
engine::Routine EveryFrame(int* resumed) {
    for (;;) {
        co_await engine::NextFrame{};
        ++*resumed;
    }
}

void BM_Routines(benchmark::State& state, bool resumed) {
    engine::Engine::Reset();
    engine::SceneManager::Register(0, "bench",
                                   [](engine::Scene& s) { s.CreateObject("host").AddComponent<Spinner>(); });
    engine::SceneManager::LoadNow(0);
    engine::Component& host = *engine::SceneManager::Active()->FindObjectOfType<Spinner>();
    int count = 0;
    for (int i = 0; i < state.range(0); ++i)
        engine::StartRoutine(host, resumed ? EveryFrame(&count) : WaitLong());
    for (auto _ : state) engine::Engine::Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::Engine::Reset();
}
BENCHMARK_CAPTURE(BM_Routines, waiting, false)->Name("routines_waiting")->Arg(10000);
BENCHMARK_CAPTURE(BM_Routines, resumed, true)->Name("routines_resumed")->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"frame step / baseline at 1000 objects", "frame/1000", "baseline/1000", "at most 1.2x"},
         {"frame step / baseline at 10000 objects", "frame/10000", "baseline/10000", "at most 1.2x"}},
        {{"a waiting routine, per frame", "routines_waiting/10000", "at most 15 ns"},
         {"a routine resumed every frame, per frame", "routines_resumed/10000"}});
}
