#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kParallel = 1e-6f;
// Overlaps shallower than this are left alone, so a mover resting on a surface does not jitter.
constexpr float kSlop = 1e-5f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Component(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    if (len2 <= kParallel) return a;
    return a + ab * Clamp01(Vector3::Dot(p - a, ab) / len2);
}

// Parameters s on [p1, q1] and t on [p2, q2] of the closest points of two segments.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    if (a <= kParallel && e <= kParallel) {
        s = t = 0;
        return;
    }
    if (a <= kParallel) {
        s = 0;
        t = Clamp01(f / e);
        return;
    }
    const float c = Vector3::Dot(d1, r);
    if (e <= kParallel) {
        t = 0;
        s = Clamp01(-c / a);
        return;
    }
    const float b = Vector3::Dot(d1, d2);
    const float denom = a * e - b * b;
    // Parallel segments: any s will do, the clamp of t below then picks a closest pair.
    s = denom > kParallel * a * e ? Clamp01((b * f - c * e) / denom) : 0.0f;
    t = (b * s + f) / e;
    if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
    } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
    }
}

Vector3 ToLocal(const Shape& box, Vector3 p) {
    const Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

Vector3 LocalDirToWorld(const Shape& box, Vector3 v) {
    return box.axis[0] * v.x + box.axis[1] * v.y + box.axis[2] * v.z;
}

Vector3 ClampToBox(Vector3 local, Vector3 h) {
    return {std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
}

float PointBoxDistance2(Vector3 local, Vector3 h) {
    return (local - ClampToBox(local, h)).SqrMagnitude();
}

// The parameter t of the point of the box-local segment p + t * d (t in 0..1) nearest to the box, and
// the squared distance there. The squared distance is a convex piecewise quadratic in t whose pieces
// change where the segment crosses a face plane, so the least of the pieces' minima is exact.
float SegmentBoxDistance2(Vector3 p, Vector3 d, Vector3 h, float& tOut) {
    float ts[8];
    int n = 0;
    ts[n++] = 0;
    ts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        const float di = Component(d, i);
        if (std::fabs(di) <= 0) continue;
        for (float bound : {-Component(h, i), Component(h, i)}) {
            const float t = (bound - Component(p, i)) / di;
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight values
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    float best = std::numeric_limits<float>::infinity();
    tOut = 0;
    for (int k = 0; k + 1 < n; ++k) {
        const float a = ts[k], b = ts[k + 1];
        if (!(b > a)) continue;
        const float mid = (a + b) * 0.5f;
        float qa = 0, qb = 0;  // the piece is qa * t^2 + qb * t + constant
        for (int i = 0; i < 3; ++i) {
            const float pi = Component(p, i), di = Component(d, i), hi = Component(h, i);
            const float x = pi + mid * di;
            if (x >= -hi && x <= hi) continue;
            const float off = pi - (x > hi ? hi : -hi);
            qa += di * di;
            qb += 2 * di * off;
        }
        const float t = qa > 0 ? std::clamp(-qb / (2 * qa), a, b) : a;
        const float v = PointBoxDistance2(p + d * t, h);
        if (v < best) {
            best = v;
            tOut = t;
        }
    }
    return best;
}

float SegmentBoxDistance2(const Shape& box, Vector3 a, Vector3 b) {
    const Vector3 p = ToLocal(box, a);
    float t = 0;
    return SegmentBoxDistance2(p, ToLocal(box, b) - p, box.halfExtents, t);
}

// Separating-axis test of two oriented boxes: the three face axes of each, then the nine cross products
// of edge directions, written in the frame of `a`.
bool BoxesOverlap(const Shape& a, const Shape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            // The margin keeps near-parallel edges from producing a cross axis of noise.
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const float ha[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float hb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(dist) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Axis a_i x b_j has the components -r[i2][j] at i1 and r[i1][j] at i2 in a's frame.
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool RoundOverlaps(const Shape& round, const Shape& other) {
    const float reach = round.radius + other.radius;
    switch (other.kind) {
        case Shape::Kind::Sphere:
            return (ClosestOnSegment(other.center, round.p0, round.p1) - other.center).SqrMagnitude() <=
                   reach * reach;
        case Shape::Kind::Capsule: {
            float s = 0, t = 0;
            ClosestSegmentSegment(round.p0, round.p1, other.p0, other.p1, s, t);
            const Vector3 a = round.p0 + (round.p1 - round.p0) * s, b = other.p0 + (other.p1 - other.p0) * t;
            return (a - b).SqrMagnitude() <= reach * reach;
        }
        case Shape::Kind::Box:
            if (round.kind == Shape::Kind::Sphere)
                return PointBoxDistance2(ToLocal(other, round.center), other.halfExtents) <=
                       round.radius * round.radius;
            return SegmentBoxDistance2(other, round.p0, round.p1) <= round.radius * round.radius;
    }
    return false;
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

Quaternion UnitRotation(Quaternion q) {
    // Rotations read from transforms are unit already; spare them the square root.
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::fabs(n - 1) <= 1e-5f ? q : q.Normalized();
}

namespace {}  // namespace

Shape Shape::Sphere(Vector3 center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = s.p0 = s.p1 = center;
    s.radius = radius;
    return s;
}

Shape Shape::Capsule(Vector3 p0, Vector3 p1, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.center = (p0 + p1) * 0.5f;
    s.p0 = p0;
    s.p1 = p1;
    s.radius = radius;
    return s;
}

Shape Shape::Box(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    Shape s;
    s.kind = Kind::Box;
    s.center = s.p0 = s.p1 = center;
    const Quaternion q = UnitRotation(rotation);
    // The columns of the rotation matrix: the images of x, y and z.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y,
                wz = q.w * q.z;
    s.axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    s.axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    s.axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    s.halfExtents = Abs(halfExtents);
    return s;
}

Vector3 Shape::Min() const {
    if (kind != Kind::Box) {
        return Vector3{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::min(p0.z, p1.z)} -
               Vector3{radius, radius, radius};
    }
    return center -
           (Abs(axis[0]) * halfExtents.x + Abs(axis[1]) * halfExtents.y + Abs(axis[2]) * halfExtents.z);
}

Vector3 Shape::Max() const {
    if (kind != Kind::Box) {
        return Vector3{std::max(p0.x, p1.x), std::max(p0.y, p1.y), std::max(p0.z, p1.z)} +
               Vector3{radius, radius, radius};
    }
    return center +
           (Abs(axis[0]) * halfExtents.x + Abs(axis[1]) * halfExtents.y + Abs(axis[2]) * halfExtents.z);
}

bool Overlaps(const Shape& a, const Shape& b) {
    if (a.kind == Shape::Kind::Box)
        return b.kind == Shape::Kind::Box ? BoxesOverlap(a, b) : RoundOverlaps(b, a);
    if (a.kind == Shape::Kind::Sphere && b.kind == Shape::Kind::Sphere) {
        const float reach = a.radius + b.radius;
        return (a.center - b.center).SqrMagnitude() <= reach * reach;
    }
    return RoundOverlaps(a, b);
}

Vector3 Separation(const Shape& round, const Shape& solid) {
    if (solid.kind != Shape::Kind::Box) {
        float s = 0, t = 0;
        ClosestSegmentSegment(round.p0, round.p1, solid.p0, solid.p1, s, t);
        const Vector3 a = round.p0 + (round.p1 - round.p0) * s, b = solid.p0 + (solid.p1 - solid.p0) * t;
        const Vector3 v = a - b;
        const float dist = v.Magnitude();
        const float need = round.radius + solid.radius - dist;
        if (need <= kSlop) return {};
        if (dist > kParallel) return v * (need / dist);
        // Centre lines that cross: leave sideways from the other's centre, or up.
        Vector3 away = round.center - solid.center;
        away.y = 0;
        away = away.SqrMagnitude() > kParallel ? away.Normalized() : Vector3::Up();
        return away * need;
    }
    const Vector3 p = ToLocal(solid, round.p0);
    const Vector3 d = ToLocal(solid, round.p1) - p;
    const Vector3 h = solid.halfExtents;
    float t = 0;
    const float dist2 = SegmentBoxDistance2(p, d, h, t);
    if (dist2 > kParallel * kParallel) {
        const float dist = std::sqrt(dist2);
        const float need = round.radius - dist;
        if (need <= kSlop) return {};
        const Vector3 q = p + d * t;
        return LocalDirToWorld(solid, (q - ClampToBox(q, h)) * (need / dist));
    }
    // The segment runs inside the box: leave through the face nearest to the segment's point that is
    // nearest to the box centre; a later pass finishes the job if the capsule still overlaps.
    const float len2 = d.SqrMagnitude();
    const float tc = len2 > kParallel ? Clamp01(-Vector3::Dot(p, d) / len2) : 0.0f;
    const Vector3 q = ClampToBox(p + d * tc, h);
    int axis = 0;
    float least = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float pen = Component(h, i) - std::fabs(Component(q, i));
        if (pen < least) {
            least = pen;
            axis = i;
        }
    }
    const float sign = Component(q, axis) >= 0 ? 1.0f : -1.0f;
    return solid.axis[axis] * (sign * (least + round.radius));
}

}  // namespace engine
