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
}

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
    Vector3 center;  // the shape's centre in the object's local space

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

protected:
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
    static std::uint64_t NextSerial();
    RunTime<std::uint64_t, &Collider::NextSerial> serial_;
    RunTime<bool> inWorld_;
    // The last placement and what it was made from; a copy starts without one.
    mutable RunTime<Placed> placed_;
    mutable RunTime<Settings> placedSettings_;
    mutable RunTime<std::uint64_t> placedStamp_;
    mutable RunTime<bool> placedValid_;
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};  // full size, local; scaled by the object's scale per axis

    Shape WorldShape() const override;

protected:
    Settings ShapeSettings() const override { return {center, size}; }
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;  // local; scaled by the largest of the object's scale axes

    Shape WorldShape() const override;

protected:
    Settings ShapeSettings() const override { return {center, {}, radius}; }
};

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;  // local; scaled by the larger scale of the two axes across the capsule
    float height = 2;     // local, end to end with the caps; never less than the diameter
    CapsuleDirection direction = CapsuleDirection::Y;

    Shape WorldShape() const override;

protected:
    Settings ShapeSettings() const override {
        return {center, {}, radius, height, static_cast<int>(direction)};
    }
};

}  // namespace engine
