/*
 * Holds the components of one object and finds them by type. AddComponent builds the component,
 * notes how to copy it and which updates it declares, then hands it to Attach. Lookups scan the
 * list with dynamic_cast, so asking for a base class or an interface also finds what derives from
 * it, and they pass over components whose life has ended. Searches below go through the
 * transform's children and searches above follow its parents. The Component versions at the end
 * forward to the object that holds the component.
 */
#pragma once
// SceneObject: a named object of a scene with a layer, an active flag, a transform and components.
// Its scene owns it. Destroying it (Scene::Destroy) ends it and its children at once; the memory goes
// at the end of the frame.

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class SceneObject final : public Trackable {
public:
    // The transform keeps a pointer to this object, so the object must stay at one address;
    // deleting the copies also rules out moves.
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    bool activeSelf() const { return activeSelf_; }
    // False as soon as the object dies, whatever the stored flag still says.
    bool activeInHierarchy() const { return activeInHierarchy_ && IsAlive(); }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Constructs T in place; in a running scene its Awake (and OnEnable) run before this returns.
    template <class T, class... A>
    T& AddComponent(A&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // May include components that are already dead; test IsAlive before using one.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    SceneObject(Scene& scene, std::string name);
    Component& Attach(std::unique_ptr<Component> component, Component::CloneFn clone);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // Declared before components_, so it is destroyed after them.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(detail::UpdateDeclared<T>(),
                  "a component that overrides Update declares `static constexpr bool kUpdates = true;`");
    static_assert(
        detail::LateUpdateDeclared<T>(),
        "a component that overrides LateUpdate declares `static constexpr bool kLateUpdates = true;`");
    // Stays null for a type that cannot be copied.
    Component::CloneFn clone = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    Component& base = *component;
    // Both flags must be set before Attach, which can run Awake. `base` stays valid through the
    // move because only the pointer changes hands.
    base.updates_ = T::kUpdates;
    base.lateUpdates_ = T::kLateUpdates;
    return static_cast<T&>(Attach(std::move(component), clone));
}

// The first living match in list order, or nullptr. An inactive object is searched too, unlike in
// the searches through children and parents.
template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (c->IsAlive())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Depth first, the object itself before its children: if A has children B and C, and B has child
// D, the order is A, B, D, C.
template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // Ends the whole branch, not just this object. A dead object is passed over even with
    // includeInactive.
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
    for (const auto& c : components_) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_.Children()) {
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        // Works only if `out` was empty at the start, as both callers ensure.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    // Starts at this object. An inactive one is skipped but the climb goes on, so an inactive
    // child of an active parent can still yield the parent's component.
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const SceneObject& o = t->gameObject();
        if (!includeInactive && !o.activeInHierarchy()) continue;
        if (auto* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}

// The asking component is in the searched list as well, so a search for its own type may return
// itself.
template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return object_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
