#pragma once
// The colliders that take part in the physics, their trigger contacts and the events waiting for
// delivery. One per process; the engine's own physics files use it, game code uses Physics.h.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

// A transform's world position, rotation and scale, read in one walk up its parents.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};

    Vector3 Point(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
};
Pose WorldPose(const Transform& transform);

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    // In creation order.
    const std::vector<Collider*>& Colliders() const { return colliders_; }
    bool Stepping() const { return stepping_; }
    // Sets `out` to the colliders in the world whose bounds may meet the box (a superset of those
    // that do, as they are now), in creation order.
    void Near(Vector3 min, Vector3 max, std::vector<Collider*>& out);

    void Add(Collider& collider);
    // Ends the collider's contacts; their exits are delivered now unless its scene is being unloaded.
    void Remove(Collider& collider);
    // A collider's memory goes: drops every trace of it without delivering anything.
    void Forget(Collider& collider);

    // Gathers the trigger contacts of this step; Deliver then hands out the events.
    void Step();
    void Deliver();

private:
    enum class Event : std::uint8_t { Enter, Stay, Exit };
    struct Contact {
        Collider* a;  // created before b
        Collider* b;
        std::uint64_t id;
        bool enteredA = false;  // the enter event was delivered to a's side
        bool enteredB = false;
    };
    struct Pending {
        Event event;
        Collider* a;
        Collider* b;
        std::uint64_t contact;
        bool toA = true;  // exits: the side has had its enter
        bool toB = true;
    };

    Contact* Find(const Collider& a, const Collider& b, std::uint64_t id);
    static void Notify(Collider& side, Event event, Collider& other);
    // Brings the broad phase up to date with every pose and shape change since it was last asked.
    void Sync();
    void Replace(Collider& c);
    void Unindex(Collider& c);

    BroadPhase grid_;
    std::vector<Collider*> unplaced_;  // joined since the last Sync
    // The world's colliders by the transform of their object, to follow what moved.
    std::unordered_map<const Transform*, std::vector<Collider*>> byTransform_;
    std::uint64_t shapeEditsSeen_ = 0;
    std::vector<Transform*> moved_, walk_;
    std::vector<Collider*> near_;

    std::vector<Collider*> colliders_;
    std::vector<Contact> contacts_;  // by (a, b) creation order
    std::vector<Pending> pending_;
    std::uint64_t nextContact_ = 1;
    bool stepping_ = false;
};

}  // namespace engine::detail
