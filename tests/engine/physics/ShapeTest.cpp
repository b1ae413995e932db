// The exact shape tests against slower answers worked out another way, over many random placements.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "engine/physics/Shape.h"

using namespace engine;

namespace {

// The seed is fixed and each test makes its own generator, so a failing case number can be reached
// again. That holds for one build only: the order in which the angles in Rotation are drawn, and
// the distribution's algorithm, are left to the compiler and library.
class Random {
public:
    float Between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen_); }
    Vector3 Point(float extent) {
        return {Between(-extent, extent), Between(-extent, extent), Between(-extent, extent)};
    }
    Vector3 Size(float lo, float hi) { return {Between(lo, hi), Between(lo, hi), Between(lo, hi)}; }
    Quaternion Rotation() { return Quaternion::Euler(Between(0, 360), Between(0, 360), Between(0, 360)); }

private:
    std::mt19937 gen_{20240611};
};

// Turns a world point into the box's own coordinates by projecting its offset from the centre on
// each axis. The results are distances, comparable with halfExtents, only while the axes are
// perpendicular and of unit length.
Vector3 ToBox(const Shape& box, Vector3 p) {
    const Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

// Whether part of the segment lies in the box: the segment clipped by the box's three slabs.
bool SegmentMeetsBox(const Shape& box, Vector3 a, Vector3 b) {
    const Vector3 p = ToBox(box, a), q = ToBox(box, b);
    const float from[3] = {p.x, p.y, p.z}, to[3] = {q.x, q.y, q.z};
    const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    // The part of the segment still inside, as fractions of the way from a to b. With a half
    // extent of 1 and a segment from -3 to 1 along x, t0 = (-1 + 3) / 4 = 0.5 and t1 = (1 + 3) / 4
    // = 1, so the x slab leaves 0.5 to 1.
    float lo = 0, hi = 1;
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        // A segment parallel to a slab has no crossing to divide for: it is outside over its whole
        // length, or this slab cuts nothing off.
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(from[i]) > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - from[i]) / d, t1 = (h[i] - from[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    return true;
}

std::vector<std::pair<Vector3, Vector3>> Edges(const Shape& box) {
    std::vector<std::pair<Vector3, Vector3>> edges;
    const Vector3 h = box.halfExtents;
    auto corner = [&](int bits) {
        return box.center + box.axis[0] * (bits & 1 ? h.x : -h.x) + box.axis[1] * (bits & 2 ? h.y : -h.y) +
               box.axis[2] * (bits & 4 ? h.z : -h.z);
    };
    // Each corner is joined to the ones with one more bit set. Taking clear bits only gives every
    // edge once: corner 0 starts three, corners 1, 2 and 4 two each, corners 3, 5 and 6 one each,
    // corner 7 none, twelve in all.
    for (int bits = 0; bits < 8; ++bits)
        for (int flip : {1, 2, 4})
            if (!(bits & flip)) edges.emplace_back(corner(bits), corner(bits | flip));
    return edges;
}

// Two boxes meet exactly when an edge of one runs through the other: every corner of their common part
// is a corner of one inside the other, or where an edge of one crosses a face of the other.
bool BoxesMeet(const Shape& a, const Shape& b) {
    // Both directions are needed: when a small box sits wholly inside a large one, the large one's
    // edges miss it and only the small one's edges are found inside.
    for (const auto& [p, q] : Edges(a))
        if (SegmentMeetsBox(b, p, q)) return true;
    for (const auto& [p, q] : Edges(b))
        if (SegmentMeetsBox(a, p, q)) return true;
    return false;
}

// Least value of a convex function on 0..1.
float Least(const std::function<float(float)>& f) {
    float lo = 0, hi = 1;
    // Each pass drops the outer third beyond the worse probe, where a convex function cannot have
    // its only minimum. Sixty passes leave (2/3)^60 of the range, about 3e-11, finer than a float
    // near 1 can resolve.
    for (int i = 0; i < 60; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        (f(m1) < f(m2) ? hi : lo) = f(m1) < f(m2) ? m2 : m1;
    }
    return std::min({f(0), f(1), f((lo + hi) / 2)});
}

// Combines only how far the point lies beyond each pair of faces: local (4, 5, 0) against half
// extents of 1 leaves (3, 4, 0), a distance of 5. A point inside gives 0, not a negative depth.
float PointBoxDistance(const Shape& box, Vector3 p) {
    const Vector3 l = ToBox(box, p), h = box.halfExtents;
    const Vector3 out{std::max(std::fabs(l.x) - h.x, 0.0f), std::max(std::fabs(l.y) - h.y, 0.0f),
                      std::max(std::fabs(l.z) - h.z, 0.0f)};
    return out.Magnitude();
}

float PointSegmentDistance(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    // t is the nearest point's place along the segment, held to its ends. A segment of no length
    // would divide by zero, so it is treated as the point a.
    const float t =
        ab.SqrMagnitude() > 0 ? std::clamp(Vector3::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f) : 0;
    return (a + ab * t - p).Magnitude();
}

TEST(ShapeTest, OrientedBoxesMeetExactlyWhenAnEdgeRunsThroughTheOther) {
    Random rnd;
    int meeting = 0;
    for (int i = 0; i < 2000; ++i) {
        const Shape a = Shape::Box(rnd.Point(0.5f), rnd.Size(0.1f, 1.5f), rnd.Rotation());
        const Shape b = Shape::Box(rnd.Point(2.5f), rnd.Size(0.1f, 1.5f), rnd.Rotation());
        const bool expected = BoxesMeet(a, b);
        meeting += expected;
        ASSERT_EQ(Overlaps(a, b), expected) << "case " << i;
        ASSERT_EQ(Overlaps(b, a), expected) << "case " << i;
    }
    EXPECT_GT(meeting, 200) << "the placements must try both answers often";
    EXPECT_LT(meeting, 1800);
}

TEST(ShapeTest, RoundShapesMeetBoxesAndEachOtherWithinTheirRadius) {
    Random rnd;
    int tested = 0, meeting = 0;
    for (int i = 0; i < 1500; ++i) {
        const Shape box = Shape::Box(rnd.Point(0.5f), rnd.Size(0.1f, 1.5f), rnd.Rotation());
        const Vector3 a = rnd.Point(2), b = a + rnd.Point(1.5f);
        const float r = rnd.Between(0.05f, 1.0f);
        const Shape capsule = Shape::Capsule(a, b, r), sphere = Shape::Sphere(a, r);
        const Vector3 c = rnd.Point(2), d = c + rnd.Point(1.5f);
        const float r2 = rnd.Between(0.05f, 1.0f);
        const Shape other = Shape::Capsule(c, d, r2), otherSphere = Shape::Sphere(c, r2);

        struct Case {
            const Shape& x;
            const Shape& y;
            float gap;  // distance between the shapes' surfaces, negative when they overlap
        };
        // The inner distance is solved directly and the outer one searched. Distance to a segment
        // is convex along a straight line, as Least requires.
        const float segToSeg = Least([&](float s) { return PointSegmentDistance(a + (b - a) * s, c, d); });
        const Case cases[] = {
            {capsule, box, Least([&](float t) { return PointBoxDistance(box, a + (b - a) * t); }) - r},
            {sphere, box, PointBoxDistance(box, a) - r},
            {capsule, other, segToSeg - r - r2},
            {capsule, otherSphere, PointSegmentDistance(c, a, b) - r - r2},
            {sphere, otherSphere, (a - c).Magnitude() - r - r2},
        };
        for (const Case& k : cases) {
            if (std::fabs(k.gap) < 1e-3f) continue;  // too close to call for the slow answer
            ++tested;
            meeting += k.gap < 0;
            ASSERT_EQ(Overlaps(k.x, k.y), k.gap < 0) << "case " << i << " gap " << k.gap;
            ASSERT_EQ(Overlaps(k.y, k.x), k.gap < 0) << "case " << i << " gap " << k.gap;
        }
    }
    EXPECT_GT(meeting, tested / 10);
    EXPECT_LT(meeting, tested * 9 / 10);
}

TEST(ShapeTest, SeparationMovesTheRoundShapeOutAndNoFurther) {
    Random rnd;
    int shallow = 0;
    auto shifted = [](const Shape& s, Vector3 by) { return Shape::Capsule(s.p0 + by, s.p1 + by, s.radius); };
    for (int i = 0; i < 2000; ++i) {
        const bool box = i % 2 != 0;
        const Shape solid = box ? Shape::Box(rnd.Point(0.5f), rnd.Size(0.2f, 1.5f), rnd.Rotation())
                                : Shape::Capsule(rnd.Point(0.5f), rnd.Point(1), rnd.Between(0.1f, 1));
        const Vector3 a = rnd.Point(2), b = a + Vector3::Up() * rnd.Between(0, 1);
        const Shape round = Shape::Capsule(a, b, rnd.Between(0.3f, 1));
        const Vector3 push = Separation(round, solid);
        if (!Overlaps(round, solid)) {
            EXPECT_EQ(push, Vector3{}) << "case " << i;
            continue;
        }
        if (!box || !SegmentMeetsBox(solid, a, b)) {
            // Only the rim overlaps: one push along the shortest way leaves the two touching.
            ++shallow;
            // The direction is needed for the two probes below: a push 0.001 shorter must still
            // overlap and one 0.001 longer must not, which pins the push to the shortest length
            // within that margin.
            const Vector3 dir = push.Normalized();
            EXPECT_EQ(Separation(shifted(round, push), solid), Vector3{}) << "case " << i;
            EXPECT_TRUE(Overlaps(shifted(round, push - dir * 1e-3f), solid)) << "case " << i;
            EXPECT_FALSE(Overlaps(shifted(round, push + dir * 1e-3f), solid)) << "case " << i;
            continue;
        }
        // The segment runs inside the box: a few pushes take it out.
        Shape moved = round;
        // Each push is measured from where the last one left the shape, and a zero push changes
        // nothing, so spare passes do no harm.
        for (int pass = 0; pass < 4; ++pass) moved = shifted(moved, Separation(moved, solid));
        EXPECT_EQ(Separation(moved, solid), Vector3{}) << "case " << i;
    }
    EXPECT_GT(shallow, 200);
}

}  // namespace
