/*
 * Keeps one object's components in order and answers typed queries over them. AddComponent builds
 * a component, stamps its type id and update flags, then hands it to Attach; later queries walk
 * components_, skip what is dead and test the type with detail::ComponentAs. Child searches go
 * down through the transform's children and parent searches climb the transform's parents. The
 * Component query templates stand at the end because they forward to SceneObject, which must be
 * complete by then.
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

// The live components of one object that are a T, in the object's order, read without a copy. It
// walks the object's list by place, so components added meanwhile are reached too.
template <class T>
class ComponentRange {
public:
    using List = std::vector<std::unique_ptr<Component>>;
    // Holds an index, not a vector iterator, because adding a component may reallocate the list.
    class iterator {
    public:
        iterator(const List* list, std::size_t at) : list_(list), at_(at) { Settle(); }
        T* operator*() const { return current_; }
        iterator& operator++() {
            ++at_;
            Settle();
            return *this;
        }
        // Compares what was found, not the index, so a walk that runs out equals end() even if the
        // list grew meanwhile. With end() taken at size 2 and one component added, the walk stops
        // at index 3 and both sides hold nullptr.
        bool operator==(const iterator& other) const { return current_ == other.current_; }

    private:
        // Moves at_ to the first live T at or after it. For a dead T, another type and a live T,
        // begin() stops at index 2; the next step reaches 3 and yields nullptr.
        void Settle() {
            for (; at_ < list_->size(); ++at_) {
                Component& c = *(*list_)[at_];
                if (!c.IsAlive()) continue;
                if ((current_ = detail::ComponentAs<T>(c))) return;
            }
            current_ = nullptr;
        }
        const List* list_;
        std::size_t at_;
        T* current_ = nullptr;
    };

    explicit ComponentRange(const List& list) : list_(&list) {}
    iterator begin() const { return {list_, 0}; }
    iterator end() const { return {list_, list_->size()}; }
    bool empty() const { return begin() == end(); }

private:
    // Not owned: a range must not outlive the object whose list it reads.
    const List* list_;
};

class SceneObject final : public Trackable {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    bool activeSelf() const { return activeSelf_; }
    // A dead object reports inactive whatever the stored flag says, since its memory outlasts its
    // life until the frame ends.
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
    // The same into `out` (cleared first), which keeps its room for the next call.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // The same without a copy, for loops that run every frame.
    template <class T>
    ComponentRange<T> EachComponent() const {
        return ComponentRange<T>(components_);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // The raw list: unlike the queries, it does not filter out dead components.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    SceneObject(Scene& scene, std::string name);
    Component& Attach(std::unique_ptr<Component> component, Component::CloneFn clone);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    template <class T>
    T* FirstInChildren(bool includeInactive) const;

    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_;
    // Declared after transform_, so components still held here are destroyed while the transform
    // exists.
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    // The flags stored below come from T's constants, not from its overrides, so an override
    // without its constant is refused at compile time.
    static_assert(detail::UpdateDeclared<T>(),
                  "a component that overrides Update declares `static constexpr bool kUpdates = true;`");
    static_assert(
        detail::LateUpdateDeclared<T>(),
        "a component that overrides LateUpdate declares `static constexpr bool kLateUpdates = true;`");
    // Stays null for a T that cannot be copied. It is chosen here because Attach sees only a
    // Component and no longer knows T.
    Component::CloneFn clone = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    Component& base = *component;
    // Set before Attach, as Awake may run before AddComponent returns. T's own constructor has
    // already run and cannot rely on them.
    base.typeId_ = detail::TypeId<T>();
    base.updates_ = T::kUpdates;
    base.lateUpdates_ = T::kLateUpdates;
    return static_cast<T&>(Attach(std::move(component), clone));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (c->IsAlive())
            if (auto* t = detail::ComponentAs<T>(*c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& c : components_)
        if (c->IsAlive())
            if (auto* t = detail::ComponentAs<T>(*c)) out.push_back(t);
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    // A dead or, unless asked for, inactive object cuts off its whole subtree; includeInactive
    // never brings back a dead one.
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
    // Appends directly, because GetComponents(out) would clear what the objects above have already
    // collected.
    for (const auto& c : components_)
        if (c->IsAlive())
            if (auto* t = detail::ComponentAs<T>(*c)) out.push_back(t);
    for (Transform* child : transform_.Children())
        child->gameObject().CollectInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::FirstInChildren(bool includeInactive) const {
    // Same pruning and order as CollectInChildren, but stops at the first match: the object's own
    // components, then each child's subtree in turn.
    if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
        if (T* t = child->gameObject().FirstInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    return FirstInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    // Starts at the object itself, so its own component wins over a parent's.
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const SceneObject& o = t->gameObject();
        // Skips the object but keeps climbing. If an inactive child and its active parent both
        // have a T, the default returns the parent's and includeInactive the child's.
        if (!includeInactive && !o.activeInHierarchy()) continue;
        if (auto* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}

// These forwarders dereference object_ unchecked, so the component must already belong to an
// object. The search covers the caller too: asking for its own type may return itself or an
// earlier sibling.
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
