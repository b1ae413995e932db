#pragma once
// The character mover: an upright capsule collider (whatever the object's rotation) that moves its
// object and slides along what blocks it: the ground plane y = 0 and every enabled solid collider
// that is not on its own object or below it (boxes, spheres, capsules, other movers). Other movers
// block it sideways only: it never stands on one, and one that rises or drops onto it pushes it aside,
// once: while that contact lasts, the overlap is left as it is (only walking deeper in is refused).
// Triggers never block it; they see it as a solid collider. Disabled, it neither moves nor blocks.
// Moves are made from per-frame code on the main thread; a move during a physics step asserts.

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

namespace detail {
struct Pose;
}

class CharacterController final : public Collider {
public:
    CharacterController() : Collider(CharacterMoverTag{}) {}
    // A copy starts at rest.

    static constexpr float kGravity = -9.81f;  // units per second squared, along y

    ShapeSetting<float> radius = 0.5f;  // local; scaled by the larger of the object's x and z scale
    ShapeSetting<float> height = 2.0f;  // local, end to end with the caps; scaled by the y scale

    // Moves by `motion` (world units), no gravity. A motion that is not finite is refused with an error.
    void Move(Vector3 motion);
    // Moves horizontally by `speed` (x and z, units per second) times the scaled frame delta, on every
    // call, and falls: gravity speeds the fall once a frame, on the frame's first call. Landing stops it.
    void SimpleMove(Vector3 speed);

    // The displacement of the latest frame in which the mover moved, over that frame's scaled delta,
    // while that frame is the current or the previous one; zero otherwise (or with a zero delta).
    Vector3 velocity() const;
    // Resting on the ground or on a solid surface facing up (up to 45 degrees off) after the last move.
    bool isGrounded() const { return grounded_; }

    Shape WorldShape() const override;

protected:
    Settings ShapeSettings() const override { return {center, {}, radius, height}; }
    void OnEnable() override;

private:
    struct Capsule {
        Vector3 offset;  // of the capsule's centre from the object's position
        float halfSegment;
        float radius;
        Shape At(Vector3 position) const;
    };
    Capsule Geometry(const detail::Pose& pose) const;

    RunTime<bool> grounded_;
    RunTime<float> fallSpeed_;  // units per second, negative down
    RunTime<std::uint64_t> gravityFrame_;
    RunTime<std::int64_t, -2> moveFrame_;  // frame of the latest move
    RunTime<Vector3> moved_;               // displacement within that frame
    RunTime<float> moveDelta_;             // that frame's scaled delta
    // The movers this one touched after its last move: a contact that goes on pushes it out no more.
    RunTime<std::vector<const Collider*>> contacts_;
};

}  // namespace engine
