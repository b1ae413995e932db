/*
 * Sorts collider bounds into a hashed grid over x and z and answers box queries from it. Place
 * gives a collider a slot in entries_ and writes that slot into each cell it covers, or into
 * large_ when the bounds are too wide or unusable. The collider's own cells_ records where it
 * went, and Unlist depends on that record to remove it. Gather visits the cells of a box, skips
 * repeats by mark and sorts what is left.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Cell numbers stay far inside 32 bits; bounds beyond them go to the list of the very large.
constexpr float kFarthestCell = 1 << 28;

// Fills the gap with the last element, which loses the order; Gather sorts afterwards, so no list
// needs one.
void Drop(std::vector<std::uint32_t>& list, std::uint32_t slot) {
    const auto it = std::find(list.begin(), list.end(), slot);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

bool BroadPhase::CellRange(Vector3 min, Vector3 max, Cells& out) {
    // Floor, not truncation, keeps cells equally wide across zero: x from -1 to 9 covers cells -1
    // to 2.
    const float x0 = std::floor(min.x / kCell), z0 = std::floor(min.z / kCell);
    const float x1 = std::floor(max.x / kCell), z1 = std::floor(max.z / kCell);
    // Written so that a bound that is not a number fails too.
    if (!(x0 >= -kFarthestCell && z0 >= -kFarthestCell && x1 <= kFarthestCell && z1 <= kFarthestCell &&
          x0 <= x1 && z0 <= z1 && min.y <= max.y))
        return false;
    out.x0 = static_cast<std::int32_t>(x0);
    out.z0 = static_cast<std::int32_t>(z0);
    out.x1 = static_cast<std::int32_t>(x1);
    out.z1 = static_cast<std::int32_t>(z1);
    return true;
}

void BroadPhase::Place(Collider& c, Vector3 min, Vector3 max) {
    Cells next = c.cells_;
    bool large = !CellRange(min, max, next);
    // Bounds from x = 0 to 63 span cells 0 to 15 and stay in the grid; reaching 64 adds cell 16
    // and makes them large.
    large = large || next.x1 - next.x0 >= kLargeSpan || next.z1 - next.z0 >= kLargeSpan;
    Cells& now = c.cells_;
    if (now.listed) {
        // Gather tests these bounds, so they are refreshed even when the cells stay the same and
        // the lists need no change.
        Entry& e = entries_[now.slot];
        e.min = min;
        e.max = max;
        if (large && now.large) return;
        if (!large && !now.large && next.x0 == now.x0 && next.z0 == now.z0 && next.x1 == now.x1 &&
            next.z1 == now.z1)
            return;
        // Must run before the new range is stored, since the old one tells which cells hold the
        // slot.
        Unlist(c);
    }
    if (free_.empty()) {
        free_.push_back(static_cast<std::uint32_t>(entries_.size()));
        entries_.emplace_back();
    }
    now.slot = free_.back();
    free_.pop_back();
    entries_[now.slot] = {&c, c.creationIndex(), min, max, 0};
    now.listed = true;
    now.large = large;
    if (large) {
        large_.push_back(now.slot);
        return;
    }
    now.x0 = next.x0;
    now.z0 = next.z0;
    now.x1 = next.x1;
    now.z1 = next.z1;
    for (std::int32_t x = now.x0; x <= now.x1; ++x)
        for (std::int32_t z = now.z0; z <= now.z1; ++z) cells_[Key(x, z)].push_back(now.slot);
}

void BroadPhase::Unlist(Collider& c) {
    Cells& now = c.cells_;
    if (now.large) {
        Drop(large_, now.slot);
    } else {
        for (std::int32_t x = now.x0; x <= now.x1; ++x)
            for (std::int32_t z = now.z0; z <= now.z1; ++z) {
                const auto cell = cells_.find(Key(x, z));
                if (cell == cells_.end()) continue;
                Drop(cell->second, now.slot);
                // Dropping empty cells keeps the map from growing with every place a collider has
                // passed through.
                if (cell->second.empty()) cells_.erase(cell);
            }
    }
    // A null collider marks the entry as free, which Clear checks.
    entries_[now.slot].collider = nullptr;
    free_.push_back(now.slot);
    now.listed = false;
}

void BroadPhase::Erase(Collider& c) {
    if (c.cells_.listed) Unlist(c);
}

void BroadPhase::Clear() {
    // A flag left set would make the next Place index into the emptied entries_.
    for (const Entry& e : entries_)
        if (e.collider) e.collider->cells_.listed = false;
    entries_.clear();
    free_.clear();
    cells_.clear();
    large_.clear();
}

void BroadPhase::Gather(Vector3 min, Vector3 max, const std::vector<Collider*>& all,
                        std::vector<Collider*>& out) {
    out.clear();
    Cells range;
    const bool finite = CellRange(min, max, range);
    // Counted in double because the product can overflow 32 bits. A box from 0 to 100 both ways
    // covers 26 x 26 = 676 cells, so with 500 colliders the whole list is returned, untested
    // against the box.
    const double cells = finite ? (double{1} + range.x1 - range.x0) * (double{1} + range.z1 - range.z0) : 0;
    if (!finite || cells > static_cast<double>(all.size())) {
        out = all;
        return;
    }
    if (++mark_ == 0) {
        // The marks wrapped around: none may match a new one by chance.
        for (Entry& e : entries_) e.mark = 0;
        mark_ = 1;
    }
    taken_.clear();
    auto take = [&](std::uint32_t slot) {
        Entry& e = entries_[slot];
        // A collider spanning several cells turns up once in each of them.
        if (e.mark == mark_) return;
        e.mark = mark_;
        // Only bounds clearly apart are left out: a bound that is not a number keeps its collider in.
        if (min.x > e.max.x || e.min.x > max.x || min.y > e.max.y || e.min.y > max.y || min.z > e.max.z ||
            e.min.z > max.z)
            return;
        taken_.push_back(slot);
    };
    for (std::uint32_t slot : large_) take(slot);
    for (std::int32_t x = range.x0; x <= range.x1; ++x)
        for (std::int32_t z = range.z0; z <= range.z1; ++z) {
            const auto cell = cells_.find(Key(x, z));
            if (cell == cells_.end()) continue;
            for (std::uint32_t slot : cell->second) take(slot);
        }
    // Cell and list order depend on past moves; sorting by creation index makes the result
    // independent of them.
    std::sort(taken_.begin(), taken_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return entries_[a].serial < entries_[b].serial; });
    for (std::uint32_t slot : taken_) out.push_back(entries_[slot].collider);
}

}  // namespace engine::detail
