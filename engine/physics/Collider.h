#pragma once
// Colliders: box, sphere and capsule shapes on their object's layer (0..31), given in the object's
// local space, so they follow its position, rotation and scale. A collider takes part in the physics
// while it is enabled and its object is active in a live scene: the overlap queries find it (triggers
// included), a solid one (not a trigger) blocks character movers, and a trigger reports what enters,
// stays in and leaves it to the TriggerListener components of both objects (see Physics.h for when).

#include <cstdint>

#include "engine/physics/Shape.h"
#include "engine/scene/Scene.h"

namespace engine {

class Collider;
namespace detail {
class PhysicsWorld;
class BroadPhase;
// Grows with every assignment to a collider's shape setting.
inline std::uint64_t shapeEdits = 0;
}  // namespace detail

// A setting of a collider's shape (its centre, size, radius, ...): it reads as its value, and assigning
// it lets the physics know that the shape may have changed, so the next query sees the new shape.
template <class T>
class ShapeSetting {
public:
    ShapeSetting(T value = T{}) : value_(value) {}  // NOLINT: reads and writes as a T
    ShapeSetting(const ShapeSetting&) = default;
    ShapeSetting& operator=(const ShapeSetting& other) { return *this = other.value_; }
    ShapeSetting& operator=(T value) {
        value_ = value;
        ++detail::shapeEdits;
        return *this;
    }
    operator T() const { return value_; }  // NOLINT
    T get() const { return value_; }

private:
    T value_;
};

// Arithmetic on a setting is arithmetic on its value (a value type's own member operators would not
// see through the conversion).
#define ENGINE_SHAPE_SETTING_OPERATOR(op)                                                                \
    template <class T, class U>                                                                          \
    auto operator op(const ShapeSetting<T>& a, const U& b)->decltype(a.get() op b) {                     \
        return a.get() op b;                                                                             \
    }                                                                                                    \
    template <class T, class U>                                                                          \
    auto operator op(const U& a, const ShapeSetting<T>& b)->decltype(a op b.get()) {                     \
        return a op b.get();                                                                             \
    }                                                                                                    \
    template <class T>                                                                                   \
    auto operator op(const ShapeSetting<T>& a, const ShapeSetting<T>& b)->decltype(a.get() op b.get()) { \
        return a.get() op b.get();                                                                       \
    }
ENGINE_SHAPE_SETTING_OPERATOR(+)
ENGINE_SHAPE_SETTING_OPERATOR(-)
ENGINE_SHAPE_SETTING_OPERATOR(*)
ENGINE_SHAPE_SETTING_OPERATOR(/)
ENGINE_SHAPE_SETTING_OPERATOR(==)
ENGINE_SHAPE_SETTING_OPERATOR(!=)
#undef ENGINE_SHAPE_SETTING_OPERATOR

// Implemented by a component that wants the trigger events of the colliders on its own object. Only
// components that are active and enabled when an event is delivered receive it.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    // `other` may already be destroyed (it reads as not alive); it is valid for this call only.
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    ShapeSetting<Vector3> center;  // the shape's centre in the object's local space

    // The shape in world space, from the transform as it is now.
    virtual Shape WorldShape() const = 0;

    // The world shape with its axis-aligned bounds, made again only when a transform on the chain
    // to the root or one of the shape's own settings changed since the last call.
    struct Placed {
        Shape shape;
        Vector3 min, max;
    };
    const Placed& Placement() const;
    // Taking part in the physics now.
    bool inWorld() const { return inWorld_; }
    // Creation order (a clone is created when it is copied); queries return colliders in this order.
    std::uint64_t creationIndex() const { return serial_; }
    // A character mover (which other movers push sideways only), told without a cast.
    bool isCharacterMover() const { return characterMover_; }

protected:
    struct CharacterMoverTag {};
    explicit Collider(CharacterMoverTag) : Collider() { characterMover_ = true; }

    // What the shape is made of besides the transform; equal settings make the same shape.
    struct Settings {
        Vector3 center, size;
        float radius = 0, height = 0;
        int direction = 0;
        bool operator==(const Settings&) const = default;
    };
    virtual Settings ShapeSettings() const = 0;

    // Overrides must call these.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    friend class detail::BroadPhase;
    static std::uint64_t NextSerial();
    bool characterMover_ = false;
    RunTime<std::uint64_t, &Collider::NextSerial> serial_;
    RunTime<bool> inWorld_;
    // Where the broad phase keeps it: the cells its bounds cover, or the list of the very large.
    struct Cells {
        std::int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        std::uint32_t slot = 0;  // its entry
        bool listed = false;     // in the grid at all
        bool large = false;
    };
    RunTime<Cells> cells_;
    RunTime<const Transform*> indexedBy_;  // its object's transform while in the world
    // The last placement and what it was made from; a copy starts without one.
    mutable RunTime<Placed> placed_;
    mutable RunTime<Settings> placedSettings_;
    mutable RunTime<std::uint64_t> placedStamp_;
    mutable RunTime<bool> placedValid_;
};

class BoxCollider final : public Collider {
public:
    ShapeSetting<Vector3> size = Vector3{1, 1, 1};  // full size, local; scaled by the object's scale per axis

    Shape WorldShape() const override;

protected:
    Settings ShapeSettings() const override { return {center, size}; }
};

class SphereCollider final : public Collider {
public:
    ShapeSetting<float> radius = 0.5f;  // local; scaled by the largest of the object's scale axes

    Shape WorldShape() const override;

protected:
    Settings ShapeSettings() const override { return {center, {}, radius}; }
};

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
public:
    ShapeSetting<float> radius =
        0.5f;  // local; scaled by the larger scale of the two axes across the capsule
    ShapeSetting<float> height = 2.0f;  // local, end to end with the caps; never less than the diameter
    ShapeSetting<CapsuleDirection> direction = CapsuleDirection::Y;

    Shape WorldShape() const override;

protected:
    Settings ShapeSettings() const override {
        return {center, {}, radius, height, static_cast<int>(direction.get())};
    }
};

}  // namespace engine
