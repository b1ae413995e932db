#pragma once
// A navigation mesh: the walkable surface of a level as convex polygons, built with Recast from the
// ground plane y = 0 across an area and the solid volumes on it, and searched with Detour.
//
// Walkable is what an upright agent of the settings' radius and height can stand on: the ground and
// the flat tops of solids, kept `agentRadius` away from walls and edges. Places joined by steps no
// higher than `maxClimb` are connected; the top of a taller solid is an island of its own. Islands of
// less than 2.5 square units are dropped. A box solid counts exactly (turned or not); any other
// shape counts as its axis-aligned bounds, so paths keep a little farther from it than they need to.
//
// Paths run from the mesh point nearest the start to the mesh point nearest the end (searched near the
// point first, then across the whole mesh, so a point off the mesh still has one). When that end
// cannot be reached from the start (another island, or outside a closed area), the path is partial: it
// ends at the point of the start's part of the mesh that the search found nearest the end.
// Queries are for the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

struct NavMeshSettings {
    float agentRadius = 0.5f;  // how far walkable places keep from walls and edges
    float agentHeight = 2;     // the free height a walkable place needs above it
    float maxClimb = 0.3f;     // the highest step between two connected places
    float maxSlope = 45;       // degrees; steeper tops are not walkable
    float cellSize = 0.2f;     // horizontal sample spacing: finer follows shapes closer, builds slower
    float cellHeight = 0.1f;   // vertical sample spacing
};

// What a mesh is built from. World units.
struct NavMeshSources {
    Vector3 min, max;    // the axis-aligned box the mesh covers; nothing outside it counts
    bool ground = true;  // the plane y = 0 is walkable across the box (when the box spans y = 0)
    std::vector<Shape> solids;
};

struct NavPath {
    std::vector<Vector3> corners;  // from the start, on the mesh, to the end; empty: no path at all
    // Ends at the destination: it was reached, and it lies over the mesh (within a cell across, from
    // `maxClimb` below to `agentHeight` above). False: the path ends as near it as can be reached.
    bool complete = false;
};

// A path kept by its follower between frames. NavMesh::Plan updates it; a follower reads `path` and
// leaves the rest alone.
struct NavRoute {
    NavPath path;

    // The inputs of the latest plan, for the follower to tell when to plan again.
    std::uint64_t mesh = 0;  // NavMesh::version() planned on; 0: never planned
    Vector3 from, to;

    // Kept so that a follower that moves, or whose destination moves without leaving its polygon, gets
    // its path without a new search.
    std::uint32_t toPolygon = 0;
    Vector3 toOnMesh;
    std::vector<std::uint32_t> polygons;
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    // Builds the mesh from `sources`. On failure (settings or box that are not usable, more than
    // 4096 x 4096 cells, nothing walkable) logs why and keeps the mesh it had.
    // With a `cacheFile` (UTF-8 path in an existing folder) the built mesh is kept there under a key of
    // its sources and settings, and a later build from the same sources and settings loads it instead
    // of building. A file that is damaged (logged as a warning) or keyed to other sources or settings
    // is never used: the mesh is built and the file replaced. A file that cannot be written is logged
    // and costs only the next build.
    bool Build(const NavMeshSources& sources, const NavMeshSettings& settings,
               const std::string& cacheFile = {});

    bool IsBuilt() const;
    // The latest successful build was loaded from its cache file.
    bool fromCache() const;
    int PolygonCount() const;
    // Differs after every successful build, in every mesh of the process; 0 before the first.
    std::uint64_t version() const;
    // The settings of the latest successful build.
    const NavMeshSettings& settings() const;

    // The mesh point nearest `point`; none from a mesh that has not been built or for a point that is
    // not finite.
    std::optional<Vector3> ClosestPoint(Vector3 point) const;
    // An empty path from a mesh that has not been built or for points that are not finite.
    NavPath FindPath(Vector3 from, Vector3 to) const;
    // Brings `route` up to date for a follower at `from` heading for `to`. A route that was planned on
    // this build and still holds the polygon under `from` skips the search while `to` stays over the
    // same polygon.
    void Plan(NavRoute& route, Vector3 from, Vector3 to) const;

private:
    struct Impl;
    struct Baked;
    static std::optional<Baked> ReadCache(const std::string& file, std::uint64_t key);
    static void WriteCache(const std::string& file, std::uint64_t key, const Baked& baked);
    // Empty on success, else why the data cannot be used.
    std::string Adopt(const Baked& baked, const NavMeshSettings& settings, bool cached);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
