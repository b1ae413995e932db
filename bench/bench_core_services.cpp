// Pool get/return against plain construction and destruction of the same template object, and the
// audio manager's per-frame step with 64 sounds against the engine's own advance of their sources.
// The program prints both ratios.

#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"
#include "engine/time/Time.h"
#include "game/core/GM.h"
#include "game/startup/Startup.h"

namespace {

// Each benchmark loads a fresh manager scene, builds its objects before the timed loop and resets
// the engine after it, so that only the loop body is measured. The pool pair uses the same
// template, position and kind of parent, and both loops end the scene's frame, so the ratio shows
// what reuse saves. The audio pair runs over the same 64 sounds. main joins the results by their
// registered names, so the strings in both places must agree.
struct Spark : engine::Component {
    float life = 1;
};

std::shared_ptr<engine::Prototype> MakeTemplate() {
    return engine::Prototype::Make("Spark", [](engine::SceneObject& root) {
        root.AddComponent<Spark>();
        for (int i = 0; i < 3; ++i) root.transform();
        engine::SceneObject& child = root.scene().CreateObject("Glow", &root.transform());
        child.AddComponent<Spark>();
    });
}

// The frame stepped at the end keeps first-frame work out of the timings. The reference returned
// belongs to the loaded scene, so it must not be used after the next Engine::Reset.
game::GM& LoadManagerScene() {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine::Reset();
    engine::SceneManager::Register(0, "bench",
                                   [](engine::Scene& s) { s.CreateObject("GM").AddComponent<game::GM>(); });
    engine::SceneManager::LoadNow(0);
    game::GM& gm = *game::GM::ins;
    game::RunStartup(gm, {game::StartupStep::PoolsAndAudio, game::StartupStep::ObjectPools});
    engine::Engine::Step(1.0f / 60);
    return gm;
}

void BM_PoolGetRecycle(benchmark::State& state) {
    game::GM& gm = LoadManagerScene();
    auto prefab = MakeTemplate();
    engine::Scene& scene = gm.scene();
    engine::SceneObject* parent = &scene.CreateObject("Parent");
    // A fresh pool has no returned instance to hand out; this untimed pair leaves one there for
    // the loop to take.
    gm.poolManager->Recycle(&prefab->Root(), gm.poolManager->Get(&prefab->Root(), nullptr, {}));  // warm
    for (auto _ : state) {
        engine::SceneObject* o = gm.poolManager->Get(&prefab->Root(), &parent->transform(), {1, 2, 3});
        gm.poolManager->Recycle(&prefab->Root(), o);
        scene.EndFrame(engine::Time::time());
        benchmark::DoNotOptimize(o);
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_PoolGetRecycle)->Name("pool");

void BM_ConstructDestroy(benchmark::State& state) {
    game::GM& gm = LoadManagerScene();
    auto prefab = MakeTemplate();
    engine::Scene& scene = gm.scene();
    engine::SceneObject* parent = &scene.CreateObject("Parent");
    for (auto _ : state) {
        engine::SceneObject& o = scene.Instantiate(prefab->Root(), nullptr);
        // Placing and parenting by hand matches the position and parent that the pool loop passes
        // to Get.
        o.transform().SetPosition({1, 2, 3});
        o.transform().SetParent(&parent->transform(), true);
        scene.Destroy(o);
        scene.EndFrame(engine::Time::time());
        benchmark::DoNotOptimize(&o);
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_ConstructDestroy)->Name("construct");

struct SoundScene {
    std::vector<std::unique_ptr<game::AudioObject>> sounds;
};

// Looping keeps the sources busy however long the run is: at 1/60 s a call, a 3 s clip reaches its
// end after about 180 calls. Even indices set pauseOnGamePause, which makes 32 of the 64. The
// caller owns the sounds.
SoundScene Start64(game::GM&) {
    SoundScene s;
    auto clip = std::make_shared<engine::AudioClip>("loop", 3.0f);
    for (int i = 0; i < 64; ++i) {
        auto o = std::make_unique<game::AudioObject>();
        o->audioClip = clip;
        o->loopType = game::AudioLoopType::Loop;
        o->pauseOnGamePause = i % 2 == 0;
        o->Play();
        s.sounds.push_back(std::move(o));
    }
    return s;
}

void BM_AudioManagerStep(benchmark::State& state) {
    game::GM& gm = LoadManagerScene();
    SoundScene s = Start64(gm);
    for (auto _ : state) {
        gm.audioManager->OnUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64);
    // The sounds go first, while the scene and its audio manager still exist.
    s.sounds.clear();
    engine::Engine::Reset();
}
BENCHMARK(BM_AudioManagerStep)->Name("audio_step");

void BM_AudioSourcesAdvance(benchmark::State& state) {
    game::GM& gm = LoadManagerScene();
    SoundScene s = Start64(gm);
    for (auto _ : state) {
        engine::AudioSource::AdvanceAll(1.0f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64);
    s.sounds.clear();
    engine::Engine::Reset();
}
BENCHMARK(BM_AudioSourcesAdvance)->Name("audio_sources");

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"pool get and return / construct and destroy", "pool", "construct"},
         {"audio manager step / advance of its sources", "audio_step", "audio_sources"}});
}
