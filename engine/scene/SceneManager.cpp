#include "engine/scene/SceneManager.h"

#include <cassert>
#include <map>
#include <optional>

#include "engine/platform/Log.h"

namespace engine {
namespace {

struct Entry {
    std::string name;
    SceneManager::Builder builder;
};

struct State {
    std::map<int, Entry> builders;
    std::unique_ptr<Scene> active;
    std::optional<int> pending;
    bool inFrame = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

namespace SceneManager {

void Register(int buildIndex, std::string name, Builder builder) {
    S().builders[buildIndex] = {std::move(name), std::move(builder)};
}

bool IsRegistered(int buildIndex) { return S().builders.contains(buildIndex); }

namespace {

bool Replace(int buildIndex) {
    auto& s = S();
    auto it = s.builders.find(buildIndex);
    if (it == s.builders.end()) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // The old scene ends before the new one is built, as a single (non-additive) load does.
    s.active.reset();
    s.active = std::make_unique<Scene>(it->second.name, buildIndex);
    it->second.builder(*s.active);
    s.active->Activate();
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

void Load(int buildIndex) { S().pending = buildIndex; }

void ReloadActive() {
    if (auto* a = Active()) Load(a->buildIndex());
}

bool ApplyPending() {
    auto& s = S();
    if (!s.pending) return false;
    const int index = *s.pending;
    s.pending.reset();
    return Replace(index);
}

void SetInFrame(bool inFrame) { S().inFrame = inFrame; }

Scene* Active() { return S().active.get(); }

Scene& ActiveOrDie() {
    assert(S().active && "no active scene");
    return *S().active;
}

void Reset() {
    auto& s = S();
    s.active.reset();
    s.pending.reset();
    s.builders.clear();
    s.inFrame = false;
}

}  // namespace SceneManager

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : SceneManager::ActiveOrDie();
    return scene.Instantiate(original, parent);
}

void Destroy(SceneObject& object, float delaySeconds) { object.scene().Destroy(object, delaySeconds); }
void Destroy(Component& component) { component.scene().Destroy(component); }

}  // namespace engine
