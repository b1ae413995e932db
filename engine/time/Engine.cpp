#include "engine/time/Engine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

#include "engine/platform/ResetRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine::Engine {
namespace {

constexpr std::size_t kSlots = static_cast<std::size_t>(FrameSlot::Destruction) + 1;

struct State {
    std::array<void (*)(), kSlots> slots{};
    Time::Ticks fixedAccumulator = 0;  // scaled ticks not yet stepped
};

State& S() {
    static State s;
    return s;
}

bool IsEngineSlot(FrameSlot slot) {
    switch (slot) {
        case FrameSlot::Starts:
        case FrameSlot::Update:
        case FrameSlot::Routines:
        case FrameSlot::LateUpdate:
        case FrameSlot::EndOfFrame:
        case FrameSlot::Destruction:
            return true;
        default:
            return false;
    }
}

void Run(FrameSlot slot) {
    if (void (*run)() = S().slots[static_cast<std::size_t>(slot)]) run();
}

// Marks the frame for the scene manager, also when a callback throws out of it.
struct FrameMark {
    FrameMark() { SceneManager::SetInFrame(true); }
    ~FrameMark() { SceneManager::SetInFrame(false); }
    FrameMark(const FrameMark&) = delete;
    FrameMark& operator=(const FrameMark&) = delete;
};

// Runs f on every loaded scene. By place: nothing in a frame's steps loads or unloads a scene, but
// the list is not held across a change either way.
template <class F>
void EachScene(F f) {
    const std::vector<Scene*>& loaded = SceneManager::Loaded();
    for (std::size_t i = 0; i < loaded.size(); ++i) f(*loaded[i]);
}

// The longest stretch of scaled time the physics catches up on in one frame.
constexpr Time::Ticks kMaxFixedCatchUp = Time::kTicksPerSecond / 3;

}  // namespace

void Register(FrameSlot slot, void (*run)()) {
    assert(!IsEngineSlot(slot) && "the engine runs this slot itself");
    if (IsEngineSlot(slot)) return;
    auto& filled = S().slots[static_cast<std::size_t>(slot)];
    assert((!filled || !run || filled == run) && "a frame slot holds one facility");
    filled = run;
}

void Step(float realDeltaSeconds) {
    auto& s = S();
    const FrameMark mark;
    SceneManager::ApplyPending();  // asked for between frames

    Time::Advance(realDeltaSeconds);
    const double now = Time::time();
    EachScene([now](Scene& scene) { scene.SetScaledNow(now); });
    Run(FrameSlot::InputLatch);
    Run(FrameSlot::InputActions);
    Run(FrameSlot::UiNavigation);
    s.fixedAccumulator = std::min(s.fixedAccumulator + Time::deltaTicks(), kMaxFixedCatchUp);
    static const Time::Ticks step = Time::DurationTicks(Time::fixedDeltaTime);
    while (s.fixedAccumulator >= step) {
        s.fixedAccumulator -= step;
        Run(FrameSlot::PhysicsStep);
        Run(FrameSlot::TriggerDelivery);
    }
    EachScene([](Scene& scene) { scene.RunStarts(); });
    EachScene([](Scene& scene) { scene.RunUpdates(); });
    Run(FrameSlot::BehaviourTrees);
    Routines::ResumeFrame();
    Run(FrameSlot::Tweens);
    Run(FrameSlot::Animators);
    Run(FrameSlot::AssetCompletions);
    Run(FrameSlot::Audio);
    EachScene([](Scene& scene) { scene.RunLateUpdates(); });
    Routines::ResumeEndOfFrame();

    // Destruction. Freeing the scenes' dead first destroys the frames of the routines they hosted.
    const double end = Time::time();
    EachScene([end](Scene& scene) { scene.EndFrame(end); });
    Routines::Sweep();
    SceneManager::ApplyPending();
    SceneManager::AdvanceOperations();
}

void StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

void Reset() {
    ResetRegistry::ResetAll();
}

namespace {
// Runs with the world (ResetStage::World), before the other stores. Routine frames go first, because
// what they hold may still read their hosts; the objects then release into stores still in place.
void ResetFrame() {
    Routines::Reset();
    SceneManager::Reset();
    Time::Reset();
    auto& s = S();
    s.fixedAccumulator = 0;
}
const RegisteredReset kReset{ResetFrame, ResetStage::World};

// The routines' share of the Destruction slot, in place for the whole process before any routine
// starts. The scenes run it wherever they end hosts and free their dead: in the frame, and also at a
// scene load or unload between frames and at a reset, where no slot runs. A routine ends with its
// host; the frames of ended routines go before the objects they may still read.
[[maybe_unused]] const bool kRoutineTeardown =
    (Scene::SetRoutineHooks(&StopAllRoutines, &Routines::Sweep), true);
}  // namespace

}  // namespace engine::Engine
