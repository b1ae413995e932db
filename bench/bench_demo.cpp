// A frame of the demo level as the program runs it (`--scene Main`): its time and the heap
// allocations it makes, counted by the replaced global operator new below.

#include <stdlib.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include "app/DemoLevel.h"
#include "app/GameStartup.h"
#include "bench/BenchMain.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"
#include "game/core/GM.h"
#include "game/save/SaveManager.h"
#include "game/world/AndroidLocal.h"

namespace {

// Times frames of the loaded demo level and counts their heap requests. The replaced operators add
// to this one counter for the whole program, so the benchmark takes the difference across its
// timed loop rather than the total. main makes a temporary folder before the benchmarks run,
// LoadDemo sends the saves there, and main removes it at the end.
std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc expects a multiple of the alignment, so the size is rounded up: 40 bytes at
    // alignment 32 become (40 + 31) / 32 * 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Calls malloc itself because Allocate throws on failure, and an exception leaving a noexcept
// function would end the program; here the caller gets null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
// free takes memory from both malloc and aligned_alloc, so the delete forms can share it. A change
// of allocator in the new operators must be matched in all of them.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrameSeconds = 1.0f / 60;
std::string dataFolder;  // the run's own, made by main

// The program's start in the main scene, then two seconds of play so that the start-up's one-off
// work (the first frames' starts, the opening checks) is over.
void LoadDemo() {
    engine::Engine::Reset();
    game::SaveManager::Reset();
    // Must follow Engine::Reset, which points the path back at the working folder.
    engine::Application::SetPersistentDataPath(dataFolder);
    engine::Application::SetPlaying(true);
    game::AndroidLocal::Register({game::BrightnessMode::Fixed});
    app::GameStartup::SetRandomSeed(1);
    app::RegisterScenes();
    engine::SceneManager::LoadNow(app::kMainSceneIndex);
    engine::Engine::StepFrames(120, kFrameSeconds);
}

void Finish() {
    engine::Application::SetPlaying(false);
    engine::Engine::Reset();
    game::SaveManager::Reset();
}

// Apart, so that a profiler can take the measured frames alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame() {
    engine::Engine::Step(kFrameSeconds);
}

// The library may call this several times while it settles the iteration count, so each call loads
// the level afresh and cleans up.
void BM_DemoFrame(benchmark::State& state) {
    LoadDemo();
    const std::size_t before = allocations.load();
    for (auto _ : state) MeasuredFrame();
    // Read before the counter entry is made, as that may allocate too. 2400 requests over 200
    // frames would report 12.
    const std::size_t made = allocations.load() - before;
    state.counters["allocations"] =
        static_cast<double>(made) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    Finish();
}
BENCHMARK(BM_DemoFrame)->Name("demo_frame")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "daynight-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so folder holds the real name only after this call.
    if (!::mkdtemp(folder.data())) return 1;
    dataFolder = folder;

    const int code = bench::RunWithRatios(
        argc, argv, {}, {}, {{"a frame of the demo level, share of a 16.7 ms frame", "demo_frame/real_time"}},
        {{"heap allocations in a frame of the demo level", "demo_frame/real_time", "allocations",
          "at most 20"}});

    // Both stores are reset before their folder is deleted. The error_code overload then keeps a
    // failed removal from throwing, and the benchmark's own exit code is still returned.
    game::SaveManager::Reset();
    engine::SaveStore::Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
