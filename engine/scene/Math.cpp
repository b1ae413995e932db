/*
 * Builds, blends, measures and decomposes rotations held as quaternions. LookRotation goes through
 * an orthonormal basis and its matrix, while Slerp, Angle and EulerAngles work on the components
 * directly and expect unit length.
 */
#include "engine/scene/Math.h"

namespace engine {

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // An `up` parallel to f gives no usable cross product, so the forward axis stands in for it.
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times the component it takes from the diagonal, chosen to keep s
    // well away from 0. A diagonal of -1, 1, -1 has trace -1, which would give s = 0 here; the m11
    // branch gets s = 4 and y = 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = math::Clamp01(t);
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // b and -b are the same rotation; flipping the sign takes the shorter arc.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0 = 1 - t, s1 = t;
    // Nearly equal inputs keep the linear weights, since sinom would be close to 0. At cosom 0 and
    // t 0.5, both weights are about 0.707.
    if (1 - cosom > 1e-6f) {
        const float omega = std::acos(cosom);
        const float sinom = std::sin(omega);
        s0 = std::sin((1 - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push d above 1, where acos gives NaN.
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation order z, x, y.
    const float sinX = 2.0f * (w * x - y * z);
    float ex = 0, ey = 0, ez = 0;
    // Near 90 degrees of pitch, y and z turn about the same axis, so z is fixed at 0 and y takes
    // the whole turn.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ey = -ey;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    // Negative angles move up a full turn: -90 becomes 270.
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
