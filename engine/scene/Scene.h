#pragma once
// Scene: owns its objects and runs their lifecycle. The frame function (engine/time) drives the
// per-frame steps; tests may call them directly.
//
// A scene is "live" once built: components added to active objects wake at once. A scene that is
// never made live is an inert store, which is how object templates (prototypes) are kept.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name = "Scene", int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool IsLive() const;

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies `original` (from this scene, another scene or a template store) with its components and
    // child tree; handles inside the copy that referred into the original refer to the copy. The copy
    // keeps the original's local placement under `parent`.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    // The same, placed at the world `position` and `rotation` and then made a child of `parent` keeping
    // that world placement (its world scale is the original's local scale). The copy's creation step
    // already sees that place.
    SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // Ends the object and its children now; removed at the end of the frame. With a delay (seconds of
    // scaled time) the destroy happens at the first frame end at or past it.
    void Destroy(SceneObject& object, float delaySeconds = 0);
    void Destroy(Component& component);

    std::vector<SceneObject*> RootObjects() const;
    // First live object with this name, active or not.
    SceneObject* Find(std::string_view name) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // Calls f(T&) on each of them, as FindObjectsOfType lists them, without making the list.
    template <class T, class F>
    void ForEachObjectOfType(F&& f, bool includeInactive = false) const;
    std::size_t ObjectCount() const;

    // Makes the scene live: every object built so far wakes, the highest ExecutionPriority first.
    void Activate();

    // Frame steps, in the order the frame function calls them.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Destroys delayed objects whose time has come (scaledNow: seconds of scaled time) and frees
    // everything destroyed.
    void EndFrame(double scaledNow);
    // Destroys every object (scene unload).
    void DestroyAll();

    // Scaled time as the scene last saw it; delayed destroys count from it.
    void SetScaledNow(double now);

    // For the routines of engine/time, which this layer cannot see. `hostEnded` hears that a component
    // marked by MarkRoutineHost was destroyed or that its object stopped being active in the
    // hierarchy; `beforeFree` runs before destroyed objects are freed, so that what the routines
    // hold on them goes first. The frame function sets them once for the process.
    static void SetRoutineHooks(void (*hostEnded)(const Component&), void (*beforeFree)());
    static void MarkRoutineHost(Component& host);

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;
    // The objects, the per-frame lists and the lifecycle steps; defined in Scene.cpp only.
    struct Impl;

    // Every component in creation order; destroyed ones stay until the end of the frame.
    const std::vector<Component*>& AllComponents() const;
    // The components that are a T, in creation order, destroyed ones until the end of the frame. The
    // scene keeps the list of each type once asked for, and adds newcomers to it as they come.
    template <class T>
    const std::vector<Component*>& ComponentsOfType() const {
        return TypeList(detail::TypeId<T>(),
                        [](Component& c) { return detail::ComponentAs<T>(c) != nullptr; });
    }
    const std::vector<Component*>& TypeList(std::uint32_t type, bool (*isA)(Component&)) const;

    std::string name_;
    int buildIndex_;
    std::unique_ptr<Impl> impl_;
};

template <class T, class F>
void Scene::ForEachObjectOfType(F&& f, bool includeInactive) const {
    const auto& list = ComponentsOfType<T>();
    // By place: a callback may add components, which join the list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->IsAlive()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        f(*detail::ComponentAs<T>(*c));
    }
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObjectOfType<T>([&](T& t) { out.push_back(&t); }, includeInactive);
    return out;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Component* c : ComponentsOfType<T>()) {
        if (!c->IsAlive()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        return detail::ComponentAs<T>(*c);
    }
    return nullptr;
}

// A template: an object tree kept in an inert store, copied into a scene by Instantiate.
class Prototype {
public:
    explicit Prototype(std::string name)
        : store_("prototype:" + name), root_(&store_.CreateObject(std::move(name))) {}
    SceneObject& Root() { return *root_; }
    const SceneObject& Root() const { return *root_; }
    // Builds a template by running `build` on its root object.
    static std::shared_ptr<Prototype> Make(std::string name, const std::function<void(SceneObject&)>& build) {
        auto p = std::make_shared<Prototype>(std::move(name));
        build(p->Root());
        return p;
    }

private:
    Scene store_;
    SceneObject* root_;
};

}  // namespace engine
