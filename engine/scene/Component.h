#pragma once
// Component: behaviour attached to a scene object. The engine calls the lifecycle steps:
//   Awake      once, when the object is first active in the hierarchy (at scene load: the component
//              with the highest ExecutionPriority first, then the others in creation order);
//   OnEnable   after Awake and each time the component becomes active and enabled;
//   Start      once, before its first Update;
//   Update / LateUpdate every frame while active and enabled, in creation order, for components that
//              declare them (below);
//   OnDisable  when it stops being active and enabled (also before OnDestroy);
//   OnDestroy  once, when it or its object is destroyed.
// Include "engine/scene/Scene.h" to use components; it defines the lookup templates.
//
// Instantiate copies a component with its copy constructor. Leave that the compiler's: the members
// set in the editor or by a template's builder are then copied without a line of their own, and the
// run-time members (state, caches, handles made at run time, routines) are wrapped in RunTime
// (engine/scene/RunTime.h), which a clone starts afresh.
//
// A component that overrides Update or LateUpdate declares it in its public section:
//   static constexpr bool kUpdates = true;      // Update runs every frame
//   static constexpr bool kLateUpdates = true;  // LateUpdate runs every frame
// The declaration alone decides; derived classes inherit it, and calling a base class's Update is
// harmless. AddComponent refuses to compile an override without its declaration (final classes and
// private overrides cannot be checked).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/RunTime.h"
#include "engine/signal/Lifetime.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Component;

namespace detail {

// A small number per class, given on its first use; 0 is never given. Components carry their own
// class's number, so look-ups by type read a table instead of walking the class hierarchy.
std::uint32_t NewTypeId();
template <class T>
std::uint32_t TypeId() {
    static const std::uint32_t id = NewTypeId();
    return id;
}

template <class Q>
Q* ComponentAs(Component& c);

}  // namespace detail

class Component : public Trackable {
public:
    static constexpr bool kUpdates = false;
    static constexpr bool kLateUpdates = false;

    Component() = default;
    Component(const Component& other)
        : Trackable(other),
          enabled_(other.enabled_),
          updates_(other.updates_),
          lateUpdates_(other.lateUpdates_) {}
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
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;
    template <class Q>
    friend Q* detail::ComponentAs(Component& c);
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);
    static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

    SceneObject* object_ = nullptr;
    CloneFn clone_ = nullptr;
    std::uint32_t typeId_ = 0;            // TypeId of its class; 0 when unknown
    std::uint64_t order_ = 0;             // creation order in its scene
    std::uint32_t updateSlot_ = kNoSlot;  // place in the scene's update list
    std::uint32_t lateSlot_ = kNoSlot;    // place in the scene's late-update list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool updates_ = false;       // declared kUpdates
    bool lateUpdates_ = false;   // declared kLateUpdates
    bool routineHost_ = false;   // hosts routines: its end is reported to them
};

namespace detail {

// Whether T overrides Update / LateUpdate. Named through a class derived from T, so protected
// overrides are visible; false when that cannot be told (a private override).
template <class T>
struct OverrideCheck : T {
    template <class U = OverrideCheck>
    static constexpr bool OverridesUpdate() {
        if constexpr (requires { &U::Update; })
            return !std::is_same_v<decltype(&U::Update), void (Component::*)()>;
        else
            return false;
    }
    template <class U = OverrideCheck>
    static constexpr bool OverridesLateUpdate() {
        if constexpr (requires { &U::LateUpdate; })
            return !std::is_same_v<decltype(&U::LateUpdate), void (Component::*)()>;
        else
            return false;
    }
};

// A final class cannot be derived from: only a public override can be told there.
template <class T>
constexpr bool UpdateDeclared() {
    if constexpr (!std::is_final_v<T>)
        return !OverrideCheck<T>::OverridesUpdate() || T::kUpdates;
    else if constexpr (requires { &T::Update; })
        return std::is_same_v<decltype(&T::Update), void (Component::*)()> || T::kUpdates;
    else
        return true;
}

template <class T>
constexpr bool LateUpdateDeclared() {
    if constexpr (!std::is_final_v<T>)
        return !OverrideCheck<T>::OverridesLateUpdate() || T::kLateUpdates;
    else if constexpr (requires { &T::LateUpdate; })
        return std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> || T::kLateUpdates;
    else
        return true;
}

// Where the part of class Q sits in a component of each class (by TypeId), found once by a
// dynamic_cast: for one most-derived class the place never changes.
inline constexpr std::ptrdiff_t kCastUnknown = std::numeric_limits<std::ptrdiff_t>::min();
inline constexpr std::ptrdiff_t kCastNone = kCastUnknown + 1;

template <class Q>
std::vector<std::ptrdiff_t>& CastTable() {
    static std::vector<std::ptrdiff_t> table;
    return table;
}

template <class Q>
[[gnu::noinline]] Q* ComponentAsSlow(Component& c, std::uint32_t id) {
    Q* q = dynamic_cast<Q*>(&c);
    if (id != 0) {
        auto& table = CastTable<Q>();
        if (table.size() <= id) table.resize(id + 1, kCastUnknown);
        table[id] = q ? reinterpret_cast<const char*>(q) - reinterpret_cast<const char*>(&c) : kCastNone;
    }
    return q;
}

// The component as a Q (its class or a base of it, also a second base), or nullptr.
template <class Q>
Q* ComponentAs(Component& c) {
    if constexpr (std::is_same_v<std::remove_cv_t<Q>, Component>) {
        return &c;
    } else {
        const std::uint32_t id = c.typeId_;
        const auto& table = CastTable<Q>();
        if (id < table.size()) {
            const std::ptrdiff_t at = table[id];
            if (at == kCastNone) return nullptr;
            if (at != kCastUnknown) return reinterpret_cast<Q*>(reinterpret_cast<char*>(&c) + at);
        }
        return ComponentAsSlow<Q>(c, id);
    }
}

}  // namespace detail

// The component as a T (its own class or one of its bases), or nullptr; the cheap form of a
// dynamic_cast between component classes and the interfaces they implement.
template <class T>
T* ComponentCast(Component* c) {
    return c ? detail::ComponentAs<T>(*c) : nullptr;
}
template <class T>
const T* ComponentCast(const Component* c) {
    return c ? detail::ComponentAs<const T>(const_cast<Component&>(*c)) : nullptr;
}

}  // namespace engine
