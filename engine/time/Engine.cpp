#include "engine/time/Engine.h"

#include <algorithm>
#include <vector>

#include "engine/platform/ResetRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine::Engine {
namespace {

struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> fn;
    bool persistent;
};

struct State {
    std::vector<Hook> hooks;
    HookId nextId = 1;
    double fixedAccumulator = 0;
};

State& S() {
    static State s;
    return s;
}

void RunPhase(FramePhase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<HookId> ids;
    for (const auto& h : S().hooks)
        if (h.phase == phase) ids.push_back(h.id);
    for (HookId id : ids) {
        auto& hooks = S().hooks;
        auto it = std::find_if(hooks.begin(), hooks.end(), [id](const Hook& h) { return h.id == id; });
        if (it != hooks.end()) {
            auto fn = it->fn;
            fn();
        }
    }
}

// The longest stretch of scaled time the physics catches up on in one frame.
constexpr double kMaxFixedCatchUp = 1.0 / 3.0;

}  // namespace

HookId AddHook(FramePhase phase, std::function<void()> hook, bool persistent) {
    auto& s = S();
    const HookId id = s.nextId++;
    s.hooks.push_back({id, phase, std::move(hook), persistent});
    return id;
}

void RemoveHook(HookId id) {
    std::erase_if(S().hooks, [id](const Hook& h) { return h.id == id; });
}

void Step(float realDeltaSeconds) {
    auto& s = S();
    SceneManager::ApplyPending();
    Scene* scene = SceneManager::Active();

    Time::Advance(realDeltaSeconds);                                  // 1
    if (scene) scene->SetScaledNow(Time::time());
    RunPhase(FramePhase::LatchInput);                                 // 2
    s.fixedAccumulator = std::min(s.fixedAccumulator + Time::deltaTime(), kMaxFixedCatchUp);
    constexpr double step = Time::fixedDeltaTime;
    while (s.fixedAccumulator + 1e-9 >= step) {                       // 3
        s.fixedAccumulator -= step;
        RunPhase(FramePhase::FixedStep);
    }
    if (scene) scene->RunStarts();                                    // 4
    if ((scene = SceneManager::Active())) scene->RunUpdates();        // 5
    Routines::ResumeFrame();                                          // 6
    RunPhase(FramePhase::Animate);
    if ((scene = SceneManager::Active())) scene->RunLateUpdates();    // 7
    Routines::ResumeEndOfFrame();                                     // 8
    if ((scene = SceneManager::Active())) scene->EndFrame(Time::time());
    Routines::Sweep();
    SceneManager::ApplyPending();
}

void StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

void Reset() { ResetRegistry::ResetAll(); }

namespace {
// The scene goes first (ResetStage::World): what its objects release on the way out still finds the
// routines and clocks in place.
void ResetFrame() {
    SceneManager::Reset();
    Routines::Reset();
    Time::Reset();
    auto& s = S();
    std::erase_if(s.hooks, [](const Hook& h) { return !h.persistent; });
    s.fixedAccumulator = 0;
}
const RegisteredReset kReset{ResetFrame, ResetStage::World};
}  // namespace

}  // namespace engine::Engine
