#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <optional>

#include "engine/platform/Log.h"

namespace engine {

struct AsyncOperationAccess {
    static void Set(AsyncOperation& op, float progress, bool done) {
        op.progress_ = progress;
        op.done_ = done;
    }
};

namespace {

// The progress a load reports while it waits for its activation.
constexpr float kReadyProgress = 0.9f;

struct Entry {
    std::string name;
    SceneManager::Builder builder;
};

struct Operation {
    bool unload = false;
    int buildIndex = 0;
    AsyncOperationPtr op;
};

struct State {
    std::map<int, Entry> builders;
    std::vector<std::unique_ptr<Scene>> loaded;  // in load order
    std::vector<Scene*> loadedView;              // the same, for SceneManager::Loaded
    Scene* active = nullptr;
    std::optional<int> pending;
    std::vector<Operation> operations;  // in the order asked
    bool inFrame = false;
};

State& S() {
    static State s;
    return s;
}

void SyncView() {
    auto& s = S();
    s.loadedView.clear();
    for (const auto& scene : s.loaded) s.loadedView.push_back(scene.get());
}

// Makes the scene of `entry`, adds it to the loaded ones as the active one, builds it and wakes it.
// It is active while it is built, so what the builder makes without a scene at hand lands in it.
void Add(int buildIndex, const Entry& entry) {
    auto& s = S();
    s.loaded.push_back(std::make_unique<Scene>(entry.name, buildIndex));
    SyncView();
    Scene& scene = *s.loaded.back();
    s.active = &scene;
    entry.builder(scene);
    scene.Activate();
}

// Ends every loaded scene; none is active while they go, so their teardown reaches no scene.
void UnloadAll() {
    auto& s = S();
    auto scenes = std::move(s.loaded);
    s.loaded.clear();
    SyncView();
    s.active = nullptr;
    scenes.clear();
}

}  // namespace

namespace SceneManager {

void Register(int buildIndex, std::string name, Builder builder) {
    S().builders[buildIndex] = {std::move(name), std::move(builder)};
}

bool IsRegistered(int buildIndex) {
    return S().builders.contains(buildIndex);
}

namespace {

bool Replace(int buildIndex) {
    auto& s = S();
    auto it = s.builders.find(buildIndex);
    if (it == s.builders.end()) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // The old scenes end before the new one is built, as a single (non-additive) load does.
    UnloadAll();
    Add(buildIndex, it->second);
    return true;
}

// Advances one operation; true when it is done.
bool Advance(const Operation& o) {
    auto& s = S();
    AsyncOperation& op = *o.op;
    if (!o.unload) {
        auto it = s.builders.find(o.buildIndex);
        if (it == s.builders.end()) {
            Log::Error("SceneManager: the scene with build index " + std::to_string(o.buildIndex) +
                       " was forgotten while it loaded");
            AsyncOperationAccess::Set(op, 1, true);
            return true;
        }
        if (op.progress() < kReadyProgress) AsyncOperationAccess::Set(op, kReadyProgress, false);
        if (!op.allowSceneActivation) return false;
        Add(o.buildIndex, it->second);
        AsyncOperationAccess::Set(op, 1, true);
        return true;
    }
    auto at = std::find_if(s.loaded.begin(), s.loaded.end(),
                           [&](const auto& scene) { return scene->buildIndex() == o.buildIndex; });
    if (at != s.loaded.end() && s.loaded.size() == 1) return false;  // waits for another scene
    if (at != s.loaded.end()) {
        std::unique_ptr<Scene> gone = std::move(*at);
        s.loaded.erase(at);
        SyncView();
        if (s.active == gone.get()) s.active = s.loaded.back().get();
        gone.reset();
    }
    AsyncOperationAccess::Set(op, 1, true);
    return true;
}

}  // namespace

bool LoadNow(int buildIndex) {
    // Tearing the scene down under a running frame would free what the frame is iterating.
    assert(!S().inFrame && "a scene load forced during a frame; ask for it with SceneManager::Load");
    if (S().inFrame) {
        Log::Error("SceneManager: a scene load forced during a frame is applied at the frame's end");
        Load(buildIndex);
        return IsRegistered(buildIndex);
    }
    return Replace(buildIndex);
}

void Load(int buildIndex) {
    S().pending = buildIndex;
}

void ReloadActive() {
    if (auto* a = Active()) Load(a->buildIndex());
}

AsyncOperationPtr LoadAdditiveAsync(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex) + " to load");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    S().operations.push_back({false, buildIndex, op});
    return op;
}

AsyncOperationPtr UnloadAsync(int buildIndex) {
    auto& s = S();
    if (!GetSceneByBuildIndex(buildIndex)) {
        Log::Error("SceneManager: no loaded scene with build index " + std::to_string(buildIndex) +
                   " to unload");
        return nullptr;
    }
    const bool another = s.loaded.size() > 1 || std::any_of(s.operations.begin(), s.operations.end(),
                                                            [](const Operation& o) { return !o.unload; });
    if (!another) {
        Log::Error("SceneManager: the scene with build index " + std::to_string(buildIndex) +
                   " is the only one loaded and is not unloaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    s.operations.push_back({true, buildIndex, op});
    return op;
}

bool ApplyPending() {
    auto& s = S();
    if (!s.pending) return false;
    const int index = *s.pending;
    s.pending.reset();
    return Replace(index);
}

void AdvanceOperations() {
    auto& s = S();
    // Operations asked while these are applied (by the objects of a scene that activates) wait for
    // the next application.
    const std::size_t count = s.operations.size();
    std::vector<Operation> asked(s.operations.begin(),
                                 s.operations.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<Operation> waiting;
    for (const Operation& o : asked)
        if (!Advance(o)) waiting.push_back(o);
    waiting.insert(waiting.end(), s.operations.begin() + static_cast<std::ptrdiff_t>(count),
                   s.operations.end());
    s.operations = std::move(waiting);
}

void SetInFrame(bool inFrame) {
    S().inFrame = inFrame;
}

Scene* Active() {
    return S().active;
}

Scene& ActiveOrDie() {
    assert(S().active && "no active scene");
    return *S().active;
}

const std::vector<Scene*>& Loaded() {
    return S().loadedView;
}

Scene* GetSceneByBuildIndex(int buildIndex) {
    for (const auto& scene : S().loaded)
        if (scene->buildIndex() == buildIndex) return scene.get();
    return nullptr;
}

void Reset() {
    auto& s = S();
    UnloadAll();
    s.pending.reset();
    s.operations.clear();
    s.builders.clear();
    s.inFrame = false;
}

}  // namespace SceneManager

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : SceneManager::ActiveOrDie();
    return scene.Instantiate(original, parent);
}

void Destroy(SceneObject& object, float delaySeconds) {
    object.scene().Destroy(object, delaySeconds);
}
void Destroy(Component& component) {
    component.scene().Destroy(component);
}

}  // namespace engine
