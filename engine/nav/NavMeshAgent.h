#pragma once
// An agent that walks its object to a destination over its scene's navigation mesh (NavMeshSurface),
// through the character mover (CharacterController) on the same object.
//
// Each frame, from its Update (the one place agents move), an agent that is active and enabled, not
// stopped and has a destination brings its path up to date and moves the mover along it at
// `maxSpeed` (units per second of scaled time, across the ground) with a gravity-applying move, up to
// the path's end exactly. It makes no move while it has nowhere to go, so a standing agent does not
// fall. Stopping or disabling it keeps its destination and path for when it goes on.
//
// The path is planned when it is read or the agent moves after its destination, its position or the
// mesh changed, so every answer below holds for the state at the time of asking (no frame of delay).
// A destination that cannot be reached (off the mesh, inside a solid, in a closed-off area) gives a
// partial path to the reachable point nearest it: the agent walks there and stands, its end of path
// reached, its destination not.
//
// "At" a point means: across the ground within `endReachedDistance` of it, and between half a unit
// below the mover's bottom and half a unit above its top.

#include "engine/nav/NavMesh.h"
#include "engine/scene/Scene.h"

namespace engine {

class CharacterController;

class NavMeshAgent final : public Component {
public:
    static constexpr bool kUpdates = true;
    float maxSpeed = 3.5f;            // units per second of scaled time
    bool isStopped = false;           // stands still, keeping its destination
    float endReachedDistance = 0.2f;  // see "at" above

    // A point that is not finite is refused with an error.
    void SetDestination(Vector3 point);
    // The latest destination; meaningful while hasDestination().
    Vector3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }

    // The agent is at its destination.
    bool reachedDestination() const;
    // The agent is at the end of its path: its destination, or where a partial path ends. False while
    // it has no path (no destination or no mesh).
    bool reachedEndOfPath() const;
    // Along the path, from the agent to the path's end; infinity while it has no path.
    float remainingDistance() const;
    // The path from the agent's position; empty while it has none.
    const NavPath& path() const;
    // The velocity of the mover (its latest frame's displacement over that frame's scaled delta).
    Vector3 velocity() const;

protected:
    void Update() override;

private:
    struct Body {
        Vector3 feet;  // the mover's centre across, its bottom in height
        float top;
    };
    Body Now(const CharacterController* mover) const;
    bool At(Vector3 point) const;
    // Plans when the destination, the agent's position or the mesh changed since the last plan.
    void Refresh() const;

    Vector3 destination_;
    bool hasDestination_ = false;
    mutable NavRoute route_;
    bool warnedNoMover_ = false;
    bool warnedNoMesh_ = false;
};

}  // namespace engine
