#pragma once
// PoolManager: clones of object templates kept for reuse, one stack per template, and one stack per
// component type for templates handled through a component. An object is pooled exactly while it is
// a child of the inactive "PoolContainer" object under GM; the pools never change an object's own
// active flag. Delayed returns wait on scaled time, hosted on GM. Created and owned by GM; main
// thread only. Templates (prototype roots or scene objects) must outlive their stacks.

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"

namespace game {

class PoolManager {
public:
    PoolManager() = default;
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // Makes the maps and the inactive "PoolContainer" under GM's object.
    void Init();

    // A clone of `prefab` at the world `position`, a child of `parent` (nullptr: the scene root).
    engine::SceneObject* Get(const engine::SceneObject* prefab, engine::Transform* parent,
                             engine::Vector3 position);
    void Recycle(const engine::SceneObject* prefab, engine::SceneObject* go);
    // Returns `go` after `time` seconds of scaled time; cannot be cancelled.
    void Recycle(const engine::SceneObject* prefab, engine::SceneObject* go, float time);
    void ClearSomePrefabCatch(const engine::SceneObject* prefab);

    // A component of type T (pooled, or from a new clone of `prefab`), a child of `parent`. Every
    // template whose component has type T shares one stack.
    template <class T>
    T* GetGameObjectWithCompont(const T* prefab, engine::Transform* parent);
    template <class T>
    void RecycleCompont(const T* prefab, T* com);
    template <class T>
    void RecycleCompont(const T* prefab, T* com, float delay);

    std::unordered_map<const engine::SceneObject*, std::vector<engine::Handle<engine::SceneObject>>> poolDic;
    std::unordered_map<std::type_index, std::vector<engine::Handle<engine::Component>>> poolDicForComponent;
    engine::Handle<engine::SceneObject> poolContainerObject;
    engine::Transform* poolContainer() const {
        return poolContainerObject ? &poolContainerObject->transform() : nullptr;
    }

    // The engine's text form of an object: its name and kind.
    static std::string TextOf(const engine::SceneObject* o);
    static std::string TextOf(const engine::Component* c);

private:
    // Logs and refuses a recycle without a component or without its template.
    static bool CanRecycle(const engine::Component* prefab, const engine::Component* com);
    bool IsPooled(const engine::SceneObject& go) const;
    engine::Scene* TargetScene() const;
    void Store(engine::SceneObject& go) { go.transform().SetParent(poolContainer(), true); }
    static engine::Routine RecycleLater(PoolManager* self, const engine::SceneObject* prefab,
                                        engine::Handle<engine::SceneObject> go, float time);
    template <class T>
    static engine::Routine RecycleCompontLater(PoolManager* self, const T* prefab, engine::Handle<T> com,
                                               float delay);
    engine::RoutineHandle StartOnGM(engine::Routine r);
    const engine::WaitForSeconds* Wait(float time);
};

template <class T>
T* PoolManager::GetGameObjectWithCompont(const T* prefab, engine::Transform* parent) {
    auto& stack = poolDicForComponent[std::type_index(typeid(T))];
    while (!stack.empty()) {
        engine::Handle<engine::Component> h = stack.back();
        stack.pop_back();
        if (engine::Component* c = h.Get()) {
            c->transform().SetParent(parent, true);
            return static_cast<T*>(c);
        }
        engine::Log::Error("出现bug!!!为啥存进来一个空的东西?" + TextOf(prefab));
    }
    engine::Scene* scene = TargetScene();
    if (!prefab || !scene) {
        engine::Log::Error("空prefab");
        return nullptr;
    }
    engine::SceneObject& copy = scene->Instantiate(prefab->gameObject(), parent);
    copy.SetName(prefab->gameObject().name());
    return copy.GetComponent<T>();
}

template <class T>
void PoolManager::RecycleCompont(const T* prefab, T* com) {
    if (!CanRecycle(prefab, com)) return;
    if (IsPooled(com->gameObject())) return;
    auto it = poolDicForComponent.find(std::type_index(typeid(T)));
    if (it == poolDicForComponent.end()) {
        engine::Log::Info("存入不存在的物体" + TextOf(prefab));
        it = poolDicForComponent
                 .emplace(std::type_index(typeid(T)), std::vector<engine::Handle<engine::Component>>{})
                 .first;
    }
    it->second.emplace_back(static_cast<engine::Component*>(com));
    Store(com->gameObject());
}

template <class T>
void PoolManager::RecycleCompont(const T* prefab, T* com, float delay) {
    if (!CanRecycle(prefab, com)) return;
    StartOnGM(RecycleCompontLater<T>(this, prefab, engine::Handle<T>(com), delay));
}

template <class T>
engine::Routine PoolManager::RecycleCompontLater(PoolManager* self, const T* prefab, engine::Handle<T> com,
                                                 float delay) {
    if (const engine::WaitForSeconds* w = self->Wait(delay))
        co_await *w;
    else
        co_await engine::WaitForSeconds{delay};
    self->RecycleCompont<T>(prefab, com.Get());
}

}  // namespace game
