#pragma once
// The broad phase of the physics: a uniform grid of square cells across x and z over the colliders'
// bounds, so that a query, a mover's sweep or a trigger looks at the colliders near it rather than at
// every one. It holds each collider's bounds as they were when it was last placed; the physics world
// places a collider again whenever its pose or shape may have changed, before anything asks.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine::detail {

class BroadPhase {
public:
    // Puts the collider in the cells its bounds cover (again, after a change), or takes it out.
    void Place(Collider& c, Vector3 min, Vector3 max);
    void Erase(Collider& c);
    void Clear();

    // Sets `out` to the placed colliders whose bounds may meet the box (all but those clearly apart
    // from it), each once, in creation order. `all` is every collider placed, in creation order: it
    // answers a box that covers more cells than there are colliders, or one that is not finite.
    void Gather(Vector3 min, Vector3 max, const std::vector<Collider*>& all, std::vector<Collider*>& out);

    static constexpr float kCell = 4;  // world units across a cell
    // A collider whose bounds cover more cells than this along x or z is kept in one list instead.
    static constexpr int kLargeSpan = 16;

private:
    using Cells = Collider::Cells;
    // Dense, so that a gathering reads bounds without visiting the colliders.
    struct Entry {
        Collider* collider = nullptr;
        std::uint64_t serial = 0;
        Vector3 min, max;
        std::uint32_t mark = 0;  // of the latest gathering that took it
    };
    static bool CellRange(Vector3 min, Vector3 max, Cells& out);
    static std::uint64_t Key(std::int32_t x, std::int32_t z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(z);
    }
    void Unlist(Collider& c);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;  // entries to reuse
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> large_;
    std::vector<std::uint32_t> taken_;
    std::uint32_t mark_ = 0;
};

}  // namespace engine::detail
