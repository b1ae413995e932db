/*
 * Turns a collider's local settings and its object's transform chain into a world-space shape, and
 * ties the collider's lifetime to the physics world. Enabling adds it, disabling removes it and
 * destruction wipes its last traces. WorldShape computes afresh on each call from WorldPose, while
 * Placement keeps that result with its bounds for the broad phase and the overlap tests.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

float Largest(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

float Along(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

Vector3 AxisVector(int axis) {
    return axis == 0 ? Vector3::Right() : (axis == 1 ? Vector3::Up() : Vector3::Forward());
}

}  // namespace

std::uint64_t Collider::NextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

Collider::Collider() {
    Physics::RegisterFrameHooks();
}

// Needed even after the collider has left the world, since queued trigger events may still point
// to it; Forget nulls those.
Collider::~Collider() {
    detail::PhysicsWorld::Get().Forget(*this);
}

void Collider::OnEnable() {
    detail::PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    detail::PhysicsWorld::Get().Remove(*this);
}

// The reference is to the collider's own cache, so a later rebuild changes what earlier callers
// hold.
const Collider::Placed& Collider::Placement() const {
    const std::uint64_t stamp = transform().poseStamp();
    const Settings settings = ShapeSettings();
    if (!placedValid_ || placedStamp_ != stamp || !(placedSettings_ == settings)) {
        placed_.shape = WorldShape();
        placed_.min = placed_.shape.Min();
        placed_.max = placed_.shape.Max();
        placedStamp_ = stamp;
        placedSettings_ = settings;
        placedValid_ = true;
    }
    return placed_;
}

Shape BoxCollider::WorldShape() const {
    const detail::Pose pose = detail::WorldPose(transform());
    return Shape::Box(pose.Point(center), Vector3::Scale(size, pose.scale) * 0.5f, pose.rotation);
}

Shape SphereCollider::WorldShape() const {
    const detail::Pose pose = detail::WorldPose(transform());
    const Vector3 s = pose.scale;
    return Shape::Sphere(pose.Point(center),
                         std::max(0.0f, radius.get()) * std::max(Largest(s.x, s.y), std::fabs(s.z)));
}

Shape CapsuleCollider::WorldShape() const {
    const detail::Pose pose = detail::WorldPose(transform());
    const int along = static_cast<int>(direction.get());
    const float across = Largest(Along(pose.scale, (along + 1) % 3), Along(pose.scale, (along + 2) % 3));
    const float r = std::max(0.0f, radius.get()) * across;
    // With height 2, radius 0.5 and unit scale, half is 2 * 0.5 - 0.5 = 0.5; a height below the
    // diameter gives 0, which leaves a sphere.
    const float half = std::max(0.0f, height * std::fabs(Along(pose.scale, along)) * 0.5f - r);
    const Vector3 c = pose.Point(center);
    const Vector3 axis = UnitRotation(pose.rotation) * AxisVector(along);
    return Shape::Capsule(c - axis * half, c + axis * half, r);
}

namespace detail {

// Scales multiply axis by axis, ignoring the rotations between levels, so the shear of a turned
// child under a non-uniform parent is not represented.
Pose WorldPose(const Transform& t) {
    const Transform* parent = t.Parent();
    if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Pose p = WorldPose(*parent);
    return {p.Point(t.localPosition()), p.rotation * t.localRotation(),
            Vector3::Scale(p.scale, t.localScale())};
}

}  // namespace detail

}  // namespace engine
