/*
 * Supplies plain value arithmetic for placement and colour; results come back as new values, and
 * only the compound assignments change their object. Quaternion builds on Vector3, taking its axes
 * from Up, Right and Forward and its rotation of a vector from Cross, so the sign conventions of
 * the two types have to change together. The normalising functions return a fixed fallback for
 * near-zero input instead of dividing by it. Rotations are taken to be of unit length: Inverse and
 * the product with a vector depend on that without checking it.
 */
#pragma once
// Small value types of the engine: vectors, rotations and colours, with the conventions of a
// left-handed, y-up world (forward is +z). Angles in degrees unless a name says otherwise.

#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares the components exactly, so values that differ only by rounding are unequal;
    // math::Approximately is the tolerant test for single floats.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing lengths: for a radius of 5, compare
    // with 25.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // At or below this length the zero vector comes back instead of a unit one, so callers
        // that need a direction must handle zero. (3, 4) has length 5 and gives (0.6, 0.8).
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Clamping keeps the result between a and b: t = 1.5 gives the same point as t = 1.
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // The order of the operands sets the sign: Right with Up gives Forward, Up with Right
        // gives its opposite. Parallel inputs give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Extrapolates when t lies outside 0 to 1: from x = 0 to x = 10, t = 1.5 gives 15 where Lerp
    // stops at 10.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
};

struct Quaternion {
    // w starts at 1, so a default Quaternion is the identity rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {}; }

    // Composes rotations so that (a * b) * v equals a * (b * v): the right operand acts first, and
    // swapping the two generally gives another rotation.
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        const Vector3 q{x, y, z};
        // Two cross products replace the full product of q, v and the inverse of q, which holds
        // for unit length only. For 90 degrees about Up, y and w are about 0.707; v = (0, 0, 1)
        // gives t = (1.414, 0, 0), and the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1) is (1, 0, 0).
        const Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        const Vector3 n = axis.Normalized();
        // A quaternion stores the half angle: 90 degrees about Up puts the sine and cosine of 45
        // degrees, about 0.707 each, into y and w.
        const float half = degrees * 0.5f * kDegToRad;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Rotates about z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);
    // Negating the vector part gives the inverse only at unit length, so normalise first where
    // rounding may have built up.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        // Near zero length there is no rotation to recover, so the identity stands in.
        return m > 1e-6f ? Quaternion{x / m, y / m, z / m, w / m} : Quaternion{};
    }
    Vector3 EulerAngles() const;

    static constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    static constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Blends alpha like the other channels, without premultiplying: White to Clear at t = 0.5
    // gives 0.5 in all four.
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

namespace math {
constexpr float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline bool Approximately(float a, float b) {
    // The tolerance is 1e-6 up to magnitude 1 and grows with the larger value beyond it, about
    // 0.001 near 1000. Equal infinities compare false, because their difference is NaN.
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace math

}  // namespace engine
