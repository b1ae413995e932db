/*
 * Answers overlap queries and hooks the physics into the frame. A query narrows the colliders in
 * stages: broad-phase candidates, layer mask, axis-aligned bounds, then the exact shape test.
 */
#include "engine/physics/Physics.h"

#include <cstdint>

#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Engine.h"

namespace engine::Physics {
namespace {

std::vector<Collider*> Query(const Shape& query, int layerMask) {
    const Vector3 lo = query.Min(), hi = query.Max();
    static std::vector<Collider*> near;  // kept between queries
    detail::PhysicsWorld::Get().Near(lo, hi, near);
    std::vector<Collider*> found;
    for (Collider* c : near) {
        if (!InLayerMask(c->gameObject().layer(), layerMask)) continue;
        const Collider::Placed& placed = c->Placement();
        // Strict comparisons keep bounds that merely touch, because the exact tests count touching
        // as overlap too.
        if (lo.x > placed.max.x || placed.min.x > hi.x || lo.y > placed.max.y || placed.min.y > hi.y ||
            lo.z > placed.max.z || placed.min.z > hi.z)
            continue;
        if (Overlaps(query, placed.shape)) found.push_back(c);
    }
    return found;
}

}  // namespace

bool InLayerMask(int layer, int layerMask) {
    // The range test must come first: shifting a 32-bit value by a negative count or by 32 and
    // more is undefined.
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0;
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  int layerMask) {
    return Query(Shape::Box(center, halfExtents, orientation), layerMask);
}

std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask) {
    // Written as a negation so that NaN, which fails the comparison, is refused too; zero passes
    // and tests a single point.
    if (!(radius >= 0)) return {};
    return Query(Shape::Sphere(position, radius), layerMask);
}

void Step() {
    detail::PhysicsWorld::Get().Step();
}

void DeliverTriggers() {
    detail::PhysicsWorld::Get().Deliver();
}

void RegisterFrameHooks() {
    // Each collider's construction ends up here, so later calls must return before registering the
    // hooks again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The one place the physics meets the frame function.
    Engine::Register(FrameSlot::PhysicsStep, &Step);
    Engine::Register(FrameSlot::TriggerDelivery, &DeliverTriggers);
}

}  // namespace engine::Physics
