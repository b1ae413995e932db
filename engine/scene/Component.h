#pragma once
// Component: behaviour attached to a scene object. The engine calls the lifecycle steps:
//   Awake      once, when the object is first active in the hierarchy (at scene load: the component
//              with the highest ExecutionPriority first, then the others in creation order);
//   OnEnable   after Awake and each time the component becomes active and enabled;
//   Start      once, before its first Update;
//   Update / LateUpdate every frame while active and enabled;
//   OnDisable  when it stops being active and enabled (also before OnDestroy);
//   OnDestroy  once, when it or its object is destroyed.
// Include "engine/scene/Scene.h" to use components; it defines the lookup templates.

#include <memory>
#include <string>
#include <vector>

#include "engine/signal/Lifetime.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;

class Component : public Trackable {
public:
    Component() = default;
    Component(const Component& other) : Trackable(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Alive, enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Components with a higher priority are created first when a scene loads.
    virtual int ExecutionPriority() const { return 0; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine stops calling Update / LateUpdate on components that do not override them; an
    // override must not call these two base versions.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* object_ = nullptr;
    CloneFn clone_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
};

}  // namespace engine
