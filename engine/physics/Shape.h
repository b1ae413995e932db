#pragma once
// Collision shapes in world space and the exact tests between them. A sphere is a point with a
// radius, a capsule a segment with a radius, a box a centre with three unit axes and half extents.
// Touching counts as overlapping. Units are world units.

#include <cstdint>

#include "engine/scene/Math.h"

namespace engine {

struct Shape {
    enum class Kind : std::uint8_t { Sphere, Capsule, Box };

    Kind kind = Kind::Sphere;
    Vector3 center;    // sphere and box centre; capsule: midpoint of its segment
    float radius = 0;  // spheres and capsules
    Vector3 p0, p1;    // capsule: the segment's ends (a sphere has both at its centre)
    Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};  // box: unit axes
    Vector3 halfExtents;                                                      // box: along axis[0..2]

    static Shape Sphere(Vector3 center, float radius);
    static Shape Capsule(Vector3 p0, Vector3 p1, float radius);
    // Negative half extents count as their size; the rotation need not be normalised.
    static Shape Box(Vector3 center, Vector3 halfExtents, Quaternion rotation = {});

    // The axis-aligned bounds that contain the shape.
    Vector3 Min() const;
    Vector3 Max() const;
};

// `q` normalised (a zero quaternion reads as no rotation).
Quaternion UnitRotation(Quaternion q);

// Whether the two shapes share at least one point.
bool Overlaps(const Shape& a, const Shape& b);

// The shortest move that takes `round` (a sphere or capsule) out of `solid`, or zero when they do not
// overlap by more than a hair. Used by the character mover to slide along what blocks it.
Vector3 Separation(const Shape& round, const Shape& solid);

}  // namespace engine
