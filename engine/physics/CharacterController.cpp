#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// How far below the capsule a surface still counts as carrying it.
constexpr float kGroundSkin = 0.01f;
// A surface carries the mover when its push-out points up by at least this much (45 degrees).
constexpr float kGroundNormalY = 0.7f;
// Penetration passes per sub-step: enough to settle in a corner of two walls and the ground.
constexpr int kPasses = 4;
// Bounds the work of one move; beyond it the sub-steps grow longer than half the radius.
constexpr int kMaxSubSteps = 256;

// A mover that still touches this one within this much is still in the same contact.
constexpr float kContactSkin = 0.01f;

struct Solid {
    const Shape* shape;  // the collider's placement, which stays put while this mover moves
    Vector3 min, max;
    bool mover;  // another character mover: an upright capsule, see SidewaysPush
    const Collider* collider = nullptr;
    float allowed = 0;  // for a mover: how deep this one may stay in it (see Move)
};

// The moving capsule at one place, with its bounds.
struct Body {
    Shape shape;
    Vector3 lo, hi;
    explicit Body(const Shape& s) : shape(s), lo(s.Min()), hi(s.Max()) {}
};

Vector3 Lowest(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Highest(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

bool BoxesMeet(Vector3 lo, Vector3 hi, const Solid& solid) {
    return lo.x <= solid.max.x && solid.min.x <= hi.x && lo.y <= solid.max.y && solid.min.y <= hi.y &&
           lo.z <= solid.max.z && solid.min.z <= hi.z;
}

// How deep two upright capsules overlap sideways (below 0: how far apart they are); none when their
// heights do not meet. `apart` gets the horizontal offset from the other's axis to this one's.
std::optional<float> SidewaysOverlap(const Body& me, const Solid& other, Vector3& apart) {
    const Vector3 lo = me.lo, hi = me.hi;
    if (hi.y <= other.min.y || other.max.y <= lo.y) return std::nullopt;
    const float r1 = (hi.x - lo.x) * 0.5f, r2 = (other.max.x - other.min.x) * 0.5f;
    apart = {(lo.x + hi.x - other.min.x - other.max.x) * 0.5f, 0,
             (lo.z + hi.z - other.min.z - other.max.z) * 0.5f};
    return r1 + r2 - apart.Magnitude();
}

// Out of another mover, sideways only: one mover never stands on another nor is lifted by it, so an
// enemy that drops or rises onto the player pushes it aside rather than carrying it. The first
// `other.allowed` of the overlap stays. Coinciding axes part along `fallback`.
Vector3 SidewaysPush(const Body& me, const Solid& other, Vector3 fallback) {
    Vector3 d;
    const std::optional<float> overlap = SidewaysOverlap(me, other, d);
    if (!overlap || *overlap <= other.allowed) return {};
    const float dist = d.Magnitude(), push = *overlap - other.allowed;
    if (dist < 1e-6f) return fallback * push;
    return d * (push / dist);
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void CharacterController::OnEnable() {
    Collider::OnEnable();
    fallSpeed_ = 0;
    contacts_.clear();
}

Shape CharacterController::Capsule::At(Vector3 position) const {
    const Vector3 c = position + offset;
    return Shape::Capsule(c - Vector3::Up() * halfSegment, c + Vector3::Up() * halfSegment, radius);
}

CharacterController::Capsule CharacterController::Geometry(const detail::Pose& pose) const {
    const float r = std::max(0.0f, radius.get()) * std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.z));
    const float half = std::max(0.0f, height * std::fabs(pose.scale.y) * 0.5f - r);
    return {pose.Point(center) - pose.position, half, r};
}

Shape CharacterController::WorldShape() const {
    const detail::Pose pose = detail::WorldPose(transform());
    return Geometry(pose).At(pose.position);
}

void CharacterController::Move(Vector3 motion) {
    if (!inWorld()) return;
    assert(!detail::PhysicsWorld::Get().Stepping() && "a character mover moved during a physics step");
    if (!Finite(motion)) {
        Log::Error("CharacterController.Move: a motion that is not a finite vector is ignored");
        return;
    }
    Transform& own = transform();
    const detail::Pose pose = detail::WorldPose(own);
    const Capsule capsule = Geometry(pose);
    // Only solids near the move can take part: those meeting the capsule's box from start to end,
    // grown by its radius for the pushes on the way, as the broad phase finds them. The buffers are
    // kept between moves.
    const Vector3 start = pose.position;
    const Shape from = capsule.At(start), to = capsule.At(start + motion);
    const float margin = capsule.radius + kGroundSkin;
    const Vector3 grow{margin, margin, margin};
    const Vector3 reachMin = Lowest(from.Min(), to.Min()) - grow;
    const Vector3 reachMax = Highest(from.Max(), to.Max()) + grow;
    static std::vector<Solid> solids;
    static std::vector<Collider*> near;
    solids.clear();
    detail::PhysicsWorld::Get().Near(reachMin, reachMax, near);
    for (const Collider* c : near) {
        if (c->isTrigger || c->transform().IsChildOf(own)) continue;
        const Collider::Placed& placed = c->Placement();
        Solid s{&placed.shape, placed.min, placed.max, c->isCharacterMover(), c};
        if (BoxesMeet(reachMin, reachMax, s)) solids.push_back(s);
    }
    // Another mover set onto this one (moved there, not walking in: a flyer landing) pushes it out once
    // per contact. While the contact lasts the overlap it has is left as it is, and only this mover's
    // own motion deeper in is refused; else a mover set onto it frame after frame would carry it along.
    for (Solid& s : solids) {
        if (!s.mover || std::find(contacts_.begin(), contacts_.end(), s.collider) == contacts_.end())
            continue;
        Vector3 unused;
        s.allowed = std::max(0.0f, SidewaysOverlap(Body(from), s, unused).value_or(0.0f));
    }

    Vector3 apart{-motion.x, 0, -motion.z};
    apart = apart.SqrMagnitude() > 0 ? apart.Normalized() : Vector3{1, 0, 0};
    // Pushes the capsule out of the ground and of every solid it overlaps.
    auto settle = [&](Vector3& pos) {
        for (int pass = 0; pass < kPasses; ++pass) {
            bool pushed = false;
            Body me(capsule.At(pos));
            for (const Solid& s : solids) {
                if (!BoxesMeet(me.lo, me.hi, s)) continue;
                const Vector3 push = s.mover ? SidewaysPush(me, s, apart) : Separation(me.shape, *s.shape);
                if (push.SqrMagnitude() > 0) {
                    pos += push;
                    me = Body(capsule.At(pos));
                    pushed = true;
                }
            }
            // The ground last, so nothing leaves the capsule below it.
            const float restY = capsule.halfSegment + capsule.radius - capsule.offset.y;
            if (pos.y < restY) {
                pos.y = restY;
                pushed = true;
            }
            if (!pushed) break;
        }
    };

    Vector3 pos = start;
    // Sub-steps of at most half the radius keep a thin wall from being passed through.
    const float stepLength = std::max(capsule.radius * 0.5f, 1e-3f);
    const float steps = std::clamp(std::ceil(motion.Magnitude() / stepLength), 1.0f, float{kMaxSubSteps});
    const Vector3 step = motion / steps;
    for (int i = 0; i < static_cast<int>(steps); ++i) {
        pos += step;
        settle(pos);
    }

    grounded_ = pos.y + capsule.offset.y - capsule.halfSegment - capsule.radius <= kGroundSkin;
    if (!grounded_) {
        const Body probe(capsule.At(pos - Vector3::Up() * kGroundSkin));
        for (const Solid& s : solids) {
            if (s.mover || !BoxesMeet(probe.lo, probe.hi, s)) continue;
            const Vector3 push = Separation(probe.shape, *s.shape);
            if (push.SqrMagnitude() > 0 && push.y >= kGroundNormalY * push.Magnitude()) {
                grounded_ = true;
                break;
            }
        }
    }
    if (grounded_) fallSpeed_ = 0;
    own.SetPosition(pos);
    contacts_.clear();
    const Body end(capsule.At(pos));
    for (const Solid& s : solids) {
        Vector3 unused;
        if (s.mover && SidewaysOverlap(end, s, unused).value_or(-1.0f) > -kContactSkin)
            contacts_.push_back(s.collider);
    }

    const auto frame = static_cast<std::int64_t>(Time::frameCount());
    if (moveFrame_ != frame) {
        moveFrame_ = frame;
        moved_ = Vector3{};
        moveDelta_ = Time::deltaTime();
    }
    moved_ += pos - start;
}

void CharacterController::SimpleMove(Vector3 speed) {
    if (!inWorld()) return;
    const float dt = Time::deltaTime();
    Vector3 motion{speed.x * dt, 0, speed.z * dt};
    if (gravityFrame_ != Time::frameCount()) {
        gravityFrame_ = Time::frameCount();
        fallSpeed_ += kGravity * dt;
        motion.y = fallSpeed_ * dt;
    }
    Move(motion);
}

Vector3 CharacterController::velocity() const {
    const auto frame = static_cast<std::int64_t>(Time::frameCount());
    if (frame - moveFrame_ > 1 || !(moveDelta_ > 0)) return {};
    return moved_ / moveDelta_;
}

}  // namespace engine
