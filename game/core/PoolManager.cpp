/*
 * Hands out clones of templates and takes them back for reuse. Get pops the newest stored clone
 * for a template, or instantiates one when none is left; Recycle pushes a handle and moves the
 * object under the container. That parent link is the sole mark of a stored object, so both must
 * change together. Init has to run first, because it makes the container. Delayed returns wait in
 * a routine on GM and then take the ordinary Recycle path with its checks.
 */
#include "game/core/PoolManager.h"

#include "game/core/GM.h"

namespace game {

std::string PoolManager::TextOf(const engine::SceneObject* o) {
    return o ? o->name() + " (SceneObject)" : "null";
}

std::string PoolManager::TextOf(const engine::Component* c) {
    return c ? c->gameObject().name() + " (" + typeid(*c).name() + ")" : "null";
}

// The component is tested first, so when both are null only the first message is logged.
bool PoolManager::CanRecycle(const engine::Component* prefab, const engine::Component* com) {
    if (!com) {
        engine::Log::Error("存入null" + TextOf(prefab));
        return false;
    }
    if (!prefab) {
        engine::Log::Error("存入null prefab");
        return false;
    }
    return true;
}

void PoolManager::Init() {
    poolDic.clear();
    poolDicForComponent.clear();
    GM* gm = GM::ins;
    if (!gm) return;
    engine::SceneObject& container = gm->scene().CreateObject("PoolContainer");
    container.transform().SetParent(&gm->transform(), true);
    container.SetActive(false);
    poolContainerObject = &container;
}

// Prefers the container's scene, so new clones share a scene with the stored ones; nullptr when
// there is neither a container nor a GM.
engine::Scene* PoolManager::TargetScene() const {
    if (poolContainerObject) return &poolContainerObject->scene();
    return GM::ins ? &GM::ins->scene() : nullptr;
}

bool PoolManager::IsPooled(const engine::SceneObject& go) const {
    const engine::Transform* c = poolContainer();
    // Without the null test, an object at the scene root would count as pooled while no container
    // exists, since both parents would be null.
    return c && go.transform().Parent() == c;
}

engine::RoutineHandle PoolManager::StartOnGM(engine::Routine r) {
    if (GM* gm = GM::ins) return gm->StartRoutine(std::move(r));
    return {};
}

const engine::WaitForSeconds* PoolManager::Wait(float time) {
    GM* gm = GM::ins;
    if (!gm || !gm->poolManagerForClassList) return nullptr;
    return &gm->poolManagerForClassList->GetWaitForSeconds(time);
}

engine::SceneObject* PoolManager::Get(const engine::SceneObject* prefab, engine::Transform* parent,
                                      engine::Vector3 position) {
    if (!prefab) {
        engine::Log::Error("空prefab");
        return nullptr;
    }
    // Indexing creates an empty stack on first use, which is how Recycle later knows the template
    // as managed.
    auto& stack = poolDic[prefab];
    while (!stack.empty()) {
        engine::Handle<engine::SceneObject> h = stack.back();
        stack.pop_back();
        // Handles of destroyed objects are logged and skipped. With a live A below a dead B, B is
        // popped and dropped, then A is returned.
        if (engine::SceneObject* go = h.Get()) {
            go->transform().SetPosition(position);
            go->transform().SetParent(parent, true);
            return go;
        }
        engine::Log::Error("出现bug!!!为啥存进来一个空的东西?" + TextOf(prefab));
    }
    engine::Scene* scene = TargetScene();
    if (!scene) return nullptr;
    // Placed before it wakes: its creation step reads where it was asked for.
    engine::SceneObject& copy = scene->Instantiate(*prefab, position, engine::Quaternion::Identity(), parent);
    copy.SetName(prefab->name());
    return &copy;
}

void PoolManager::Recycle(const engine::SceneObject* prefab, engine::SceneObject* go) {
    if (!go || !go->IsAlive()) {
        engine::Log::Error("存入null" + TextOf(prefab));
        return;
    }
    if (!prefab) {
        engine::Log::Error("存入null prefab");
        return;
    }
    // A repeated return is ignored; a second entry would let Get give one object to two callers.
    if (IsPooled(*go)) return;
    auto it = poolDic.find(prefab);
    if (it == poolDic.end()) {
        engine::Log::Error("存入未被管理的物体" + TextOf(prefab));
        it = poolDic.emplace(prefab, std::vector<engine::Handle<engine::SceneObject>>{}).first;
    }
    it->second.emplace_back(go);
    Store(*go);
}

void PoolManager::Recycle(const engine::SceneObject* prefab, engine::SceneObject* go, float time) {
    if (!go) {
        engine::Log::Error("存入null" + TextOf(prefab));
        return;
    }
    if (!prefab) {
        engine::Log::Error("存入null prefab");
        return;
    }
    // The handle, not the pointer, crosses the wait: an object destroyed meanwhile reads as null,
    // and Recycle logs it.
    StartOnGM(RecycleLater(this, prefab, engine::Handle<engine::SceneObject>(go), time));
}

engine::Routine PoolManager::RecycleLater(PoolManager* self, const engine::SceneObject* prefab,
                                          engine::Handle<engine::SceneObject> go, float time) {
    // Uses the shared wait when GM has its class pool, otherwise one of its own.
    if (const engine::WaitForSeconds* w = self->Wait(time))
        co_await *w;
    else
        co_await engine::WaitForSeconds{time};
    self->Recycle(prefab, go.Get());
}

// Destroys only the stored clones. Those in use live on, and returning one later logs an error and
// starts a new stack.
void PoolManager::ClearSomePrefabCatch(const engine::SceneObject* prefab) {
    auto it = poolDic.find(prefab);
    if (it == poolDic.end()) return;
    for (auto& h : it->second)
        if (engine::SceneObject* go = h.Get()) go->scene().Destroy(*go);
    poolDic.erase(it);
}

}  // namespace game
