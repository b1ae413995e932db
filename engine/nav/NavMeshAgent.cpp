/*
 * Walks an agent along a planned route by turning the stored destination into at most one mover
 * call per frame. Update and the path queries go through Refresh first, which replans the shared
 * route only when its inputs differ, so a query between frames and the next Update work from the
 * same route. Positions are measured from the mover's capsule, not from the object's origin.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// How far above its head and below its feet a point still counts as where the agent is.
constexpr float kVerticalSlack = 0.5f;
// Moves shorter than this are not made.
constexpr float kMinMove = 1e-5f;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Across(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void NavMeshAgent::SetDestination(Vector3 point) {
    // A refused point leaves the previous destination, if there is one, in force.
    if (!Finite(point)) {
        Log::Error("NavMeshAgent.SetDestination on \"" + gameObject().name() +
                   "\": a point that is not a finite vector is ignored");
        return;
    }
    destination_ = point;
    hasDestination_ = true;
}

NavMeshAgent::Body NavMeshAgent::Now(const CharacterController* mover) const {
    // Without a mover the body shrinks to a point: feet and top share the object's position.
    if (!mover) {
        const Vector3 p = transform().position();
        return {p, p.y};
    }
    const Shape capsule = mover->WorldShape();
    // The segment ends are the centres of the caps, so the radius is added beyond them: ends at y
    // 0.5 and 1.5 with radius 0.5 give a bottom of 0 and a top of 2.
    const float bottom = std::min(capsule.p0.y, capsule.p1.y) - capsule.radius;
    return {{capsule.center.x, bottom, capsule.center.z},
            std::max(capsule.p0.y, capsule.p1.y) + capsule.radius};
}

bool NavMeshAgent::At(Vector3 point) const {
    const Body body = Now(GetComponent<CharacterController>());
    return Across(body.feet, point) <= endReachedDistance && point.y >= body.feet.y - kVerticalSlack &&
           point.y <= body.top + kVerticalSlack;
}

void NavMeshAgent::Refresh() const {
    // Having no destination is treated like having no mesh: both reset the route, so its path
    // reads as empty.
    const NavMesh* mesh = hasDestination_ ? NavMeshSurface::For(scene()) : nullptr;
    if (!mesh) {
        if (route_.mesh != 0) route_ = {};
        return;
    }
    const Vector3 feet = Now(GetComponent<CharacterController>()).feet;
    if (route_.mesh == mesh->version() && route_.from == feet && route_.to == destination_) return;
    mesh->Plan(route_, feet, destination_);
}

bool NavMeshAgent::reachedDestination() const {
    return hasDestination_ && At(destination_);
}

bool NavMeshAgent::reachedEndOfPath() const {
    Refresh();
    return !route_.path.corners.empty() && At(route_.path.corners.back());
}

float NavMeshAgent::remainingDistance() const {
    Refresh();
    const auto& corners = route_.path.corners;
    if (corners.empty()) return std::numeric_limits<float>::infinity();
    float sum = 0;
    // Starting at the feet counts the gap to the first corner, which lies on the mesh. Height
    // differences count here, unlike in Update.
    Vector3 at = Now(GetComponent<CharacterController>()).feet;
    for (const Vector3& c : corners) {
        sum += Vector3::Distance(at, c);
        at = c;
    }
    return sum;
}

const NavPath& NavMeshAgent::path() const {
    Refresh();
    return route_.path;
}

Vector3 NavMeshAgent::velocity() const {
    const auto* mover = GetComponent<CharacterController>();
    return mover ? mover->velocity() : Vector3{};
}

void NavMeshAgent::Update() {
    if (isStopped || !hasDestination_) return;
    CharacterController* mover = GetComponent<CharacterController>();
    if (!mover || !mover->inWorld()) {
        if (!warnedNoMover_)
            Log::Warning("NavMeshAgent on \"" + gameObject().name() +
                         "\": no active character mover on its object, so it cannot move");
        warnedNoMover_ = true;
        return;
    }
    warnedNoMover_ = false;
    Refresh();
    // A destination is set by now, so a zero version can only mean that no mesh was found.
    if (route_.mesh == 0) {
        if (!warnedNoMesh_)
            Log::Warning("NavMeshAgent on \"" + gameObject().name() +
                         "\": its scene has no built navigation mesh, so it stands");
        warnedNoMesh_ = true;
        return;
    }
    warnedNoMesh_ = false;
    const float dt = Time::deltaTime();
    // The negated comparisons also turn away NaN, and a zero dt must not reach the division at the
    // end.
    if (!(dt > 0) || !(maxSpeed > 0) || !std::isfinite(maxSpeed)) return;

    // Where this frame's share of the way along the corners ends.
    const Vector3 feet = Now(mover).feet;
    Vector3 at = feet;
    // Distance still to spend this frame. At speed 3.5 and dt 0.02 it is 0.07: a corner 0.03 away
    // uses up part, and the remaining 0.04 covers 40% of a next leg 0.1 long.
    float left = maxSpeed * dt;
    for (const Vector3& corner : route_.path.corners) {
        const float d = Across(at, corner);
        if (d >= left) {
            at.x += (corner.x - at.x) * (left / d);
            at.z += (corner.z - at.z) * (left / d);
            break;
        }
        at = {corner.x, at.y, corner.z};
        left -= d;
    }
    const Vector3 motion{at.x - feet.x, 0, at.z - feet.z};
    if (motion.Magnitude() < kMinMove) return;
    // SimpleMove multiplies by the same delta time, so dividing here hands it exactly this
    // displacement. It ignores the y component and applies gravity itself.
    mover->SimpleMove(motion / dt);
}

}  // namespace engine
