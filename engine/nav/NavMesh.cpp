#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/io/Files.h"
#include "engine/platform/Log.h"

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "routes keep polygon references as 32 bits");

namespace {

// The widest mesh, in cells along x or z.
constexpr int kMaxCells = 4096;
// Islands smaller than this (square units) are dropped; regions smaller than the merge area are merged
// into their neighbours.
constexpr float kMinIslandArea = 2.5f;
constexpr float kMergeArea = 16;
// The longest polygon edge along walls, in units, and how far a simplified wall may stray, in cells.
constexpr float kMaxEdgeLength = 12;
constexpr float kMaxSimplification = 1.3f;
constexpr int kVertsPerPolygon = 6;
// Nodes a path search may use; when they run out, the search returns the best partial chain.
constexpr int kSearchNodes = 2048;
constexpr int kMaxPolygons = 512;  // of a path
constexpr int kMaxCorners = 256;
// Put on walkable polygons in Build and required by the query filter; searches ignore a polygon
// without it.
constexpr unsigned short kWalkableFlag = 1;

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(Vector3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

// Counts across all NavMesh objects, so a route planned on one mesh is not taken for a route on
// another. Starts at 1, leaving 0 for no mesh.
std::uint64_t NextVersion() {
    static std::uint64_t next = 0;
    return ++next;
}

// The solid as a box: itself when it is one, else its bounds.
Shape AsBox(const Shape& s) {
    if (s.kind == Shape::Kind::Box) return s;
    const Vector3 lo = s.Min(), hi = s.Max();
    return Shape::Box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

// The heights where the vertical line through (x, z) is inside `box`; false when it misses.
bool ColumnThrough(const Shape& box, float x, float z, float& lo, float& hi) {
    lo = -INFINITY;
    hi = INFINITY;
    const Vector3 d{x - box.center.x, 0, z - box.center.z};
    const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    for (int i = 0; i < 3; ++i) {
        // Along axis i the line is at a + t b, t being the height above the box's centre.
        const float a = Vector3::Dot(d, box.axis[i]);
        const float b = box.axis[i].y;
        // The line runs along this pair of faces: it is between them at each height or at none,
        // and dividing by b would blow up.
        if (std::fabs(b) < 1e-6f) {
            if (std::fabs(a) > half[i]) return false;
            continue;
        }
        // Solves -half <= a + t b <= half. With a = 0, b = -0.5 and half = 1 this gives 2 and -2,
        // hence the swap; the ranges of the axes are then intersected.
        float t0 = (-half[i] - a) / b, t1 = (half[i] - a) / b;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    if (!(lo <= hi)) return false;
    lo += box.center.y;
    hi += box.center.y;
    return true;
}

// The eight corners of a box and its twelve triangles, with the walkable ones (top faces flat enough)
// marked.
void AddBoxTriangles(const Shape& box, float minUp, std::vector<float>& verts, std::vector<int>& tris,
                     std::vector<unsigned char>& areas) {
    const int base = static_cast<int>(verts.size() / 3);
    // Bits 0, 1 and 2 of c choose the side along axes 0, 1 and 2: corner 5 (binary 101) is at
    // plus, minus, plus.
    for (int c = 0; c < 8; ++c) {
        const Vector3 p = box.center + box.axis[0] * (c & 1 ? box.halfExtents.x : -box.halfExtents.x) +
                          box.axis[1] * (c & 2 ? box.halfExtents.y : -box.halfExtents.y) +
                          box.axis[2] * (c & 4 ? box.halfExtents.z : -box.halfExtents.z);
        verts.insert(verts.end(), {p.x, p.y, p.z});
    }
    // Each face: the axis it faces along, its side, and its corners around it.
    for (int axis = 0; axis < 3; ++axis) {
        const int bit = 1 << axis, u = 1 << ((axis + 1) % 3), v = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            const int s = side ? bit : 0;
            const int quad[4] = {s, s | u, s | u | v, s | v};
            const Vector3 normal = box.axis[axis] * (side ? 1.0f : -1.0f);
            // minUp is the cosine of the steepest slope: for 45 degrees it is about 0.707, so a
            // face tilted by 30 degrees (0.866) is walkable. The corner order plays no part in
            // this.
            const unsigned char area = normal.y >= minUp ? RC_WALKABLE_AREA : RC_NULL_AREA;
            tris.insert(tris.end(), {base + quad[0], base + quad[1], base + quad[2]});
            tris.insert(tris.end(), {base + quad[0], base + quad[2], base + quad[3]});
            areas.insert(areas.end(), {area, area});
        }
    }
}

// 64-bit FNV-1a, over the bytes of plain values.
class Hash {
public:
    void Add(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Add(&v, sizeof v);
    }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// The cache file: this header, then the Detour data. Numbers in the machine's own byte order: the
// cache is made and read on one machine, and a file from another fails the magic or the key.
constexpr char kCacheMagic[8] = {'D', 'N', 'N', 'A', 'V', 'M', 'S', 'H'};
// Bumped whenever the build or this layout changes, so that older files count as stale.
constexpr std::uint32_t kCacheFormat = 1;
struct CacheHeader {
    char magic[8];
    std::uint32_t format;
    std::int32_t polygons;
    std::uint64_t key;
    float min[3], max[3];
    std::uint64_t dataSize;
    std::uint64_t dataHash;
};
static_assert(std::is_trivially_copyable_v<CacheHeader>);

std::uint64_t KeyOf(const NavMeshSources& sources, const NavMeshSettings& s) {
    Hash h;
    h.Add(kCacheFormat);
    h.Add(int{DT_NAVMESH_VERSION});
    for (float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight}) h.Add(v);
    h.Add(sources.min);
    h.Add(sources.max);
    h.Add(sources.ground);
    h.Add(sources.solids.size());
    for (const Shape& solid : sources.solids) {
        h.Add(solid.kind);
        h.Add(solid.center);
        h.Add(solid.radius);
        h.Add(solid.p0);
        h.Add(solid.p1);
        for (const Vector3& axis : solid.axis) h.Add(axis);
        h.Add(solid.halfExtents);
    }
    return h.value();
}

std::uint64_t HashOf(const std::vector<unsigned char>& data) {
    Hash h;
    h.Add(data.data(), data.size());
    return h.value();
}

}  // namespace

struct NavMesh::Baked {
    std::vector<unsigned char> data;  // as dtCreateNavMeshData lays it out
    Vector3 min, max;
    int polygons = 0;
};

std::optional<NavMesh::Baked> NavMesh::ReadCache(const std::string& file, std::uint64_t key) {
    std::error_code ec;
    if (!std::filesystem::exists(Files::PathOf(file), ec)) return std::nullopt;
    auto damaged = [&](const std::string& why) -> std::optional<Baked> {
        Log::Warning("NavMesh: the cache \"" + file + "\" is damaged (" + why + "); building the mesh again");
        return std::nullopt;
    };
    std::ifstream in(Files::PathOf(file), std::ios::binary);
    if (!in) return damaged("it cannot be opened");
    CacheHeader header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        !std::equal(std::begin(kCacheMagic), std::end(kCacheMagic), header.magic))
        return damaged("not a navigation mesh cache");
    if (header.format != kCacheFormat || header.key != key) {
        Log::Info("NavMesh: the cache \"" + file +
                  "\" was made from other sources or settings; building again");
        return std::nullopt;
    }
    constexpr std::uint64_t kLargest = 256u << 20;  // far beyond a mesh of 4096 x 4096 cells
    if (header.dataSize == 0 || header.dataSize > kLargest || header.polygons <= 0)
        return damaged("its sizes are out of range");
    Baked baked;
    baked.data.resize(header.dataSize);
    if (!in.read(reinterpret_cast<char*>(baked.data.data()), static_cast<std::streamsize>(header.dataSize)))
        return damaged("it is cut short");
    if (in.peek() != std::char_traits<char>::eof()) return damaged("it runs on past its data");
    if (HashOf(baked.data) != header.dataHash) return damaged("its data do not match their checksum");
    baked.min = {header.min[0], header.min[1], header.min[2]};
    baked.max = {header.max[0], header.max[1], header.max[2]};
    baked.polygons = header.polygons;
    return baked;
}

void NavMesh::WriteCache(const std::string& file, std::uint64_t key, const Baked& baked) {
    CacheHeader header{};
    std::copy(std::begin(kCacheMagic), std::end(kCacheMagic), header.magic);
    header.format = kCacheFormat;
    header.polygons = baked.polygons;
    header.key = key;
    header.min[0] = baked.min.x;
    header.min[1] = baked.min.y;
    header.min[2] = baked.min.z;
    header.max[0] = baked.max.x;
    header.max[1] = baked.max.y;
    header.max[2] = baked.max.z;
    header.dataSize = baked.data.size();
    header.dataHash = HashOf(baked.data);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(baked.data.data()), baked.data.size());
    try {
        Files::WriteAllTextAtomic(file, bytes);
    } catch (const IoError& e) {
        // Only the next start pays: it builds again.
        Log::Warning(std::string("NavMesh: the cache cannot be written: ") + e.what());
    }
}

struct NavMesh::Impl {
    Owned<dtNavMesh, dtFreeNavMesh> mesh;
    Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query;
    dtQueryFilter filter;
    NavMeshSettings settings;
    Vector3 min, max;  // of the built mesh
    int polygons = 0;
    std::uint64_t version = 0;
    bool fromCache = false;

    // The polygon nearest `p` and the point on it: searched near the point, then across the mesh.
    bool Nearest(Vector3 p, dtPolyRef& ref, Vector3& on) const {
        const float at[3] = {p.x, p.y, p.z};
        const float nearby[3] = {settings.agentRadius + 1, settings.agentHeight, settings.agentRadius + 1};
        float found[3];
        ref = 0;
        query->findNearestPoly(at, nearby, &filter, &ref, found);
        // The query can succeed without finding a polygon, so the reference is tested and not the
        // status.
        if (!ref) {
            // Reaches past the far side of the mesh on each axis: for a mesh from 0 to 10 and a
            // point at 12, the half size is 13 and covers -1 to 25.
            const float everywhere[3] = {std::max(std::fabs(p.x - min.x), std::fabs(p.x - max.x)) + 1,
                                         std::max(std::fabs(p.y - min.y), std::fabs(p.y - max.y)) + 1,
                                         std::max(std::fabs(p.z - min.z), std::fabs(p.z - max.z)) + 1};
            query->findNearestPoly(at, everywhere, &filter, &ref, found);
        }
        if (!ref) return false;
        on = {found[0], found[1], found[2]};
        return true;
    }
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

namespace {

// Why Build refuses these settings or sources before any work; empty when it takes them.
std::string Refusal(const NavMeshSources& sources, const NavMeshSettings& s) {
    if (!Finite(s.agentRadius) || !Finite(s.agentHeight) || !Finite(s.maxClimb) || !Finite(s.maxSlope) ||
        !(s.cellSize > 0) || !(s.cellHeight > 0) || !Finite(s.cellSize) || !Finite(s.cellHeight) ||
        s.agentRadius < 0 || !(s.agentHeight > 0) || s.maxClimb < 0 || s.maxSlope < 0 || s.maxSlope >= 90)
        return "settings out of range (sizes must be finite, cells and the height above 0, the slope "
               "below 90 degrees)";
    if (!Finite(sources.min) || !Finite(sources.max) || !(sources.max.x > sources.min.x) ||
        !(sources.max.z > sources.min.z) || sources.max.y < sources.min.y)
        return "the covered box is empty or not finite";
    for (const Shape& solid : sources.solids)
        if (!Finite(solid.Min()) || !Finite(solid.Max())) return "a solid that is not finite";
    return {};
}

// The covered box in cells, and the agent's height, climb and radius in cells.
struct Grid {
    float bmin[3] = {};
    float bmax[3] = {};
    int width = 0, depth = 0;
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
};

// Sets `g` for the sources; why it cannot be laid out, or empty.
std::string LayGrid(const NavMeshSources& sources, const NavMeshSettings& s, Grid& g) {
    // One cell of room below the box, so a floor at its very bottom still has a span under it.
    const float bmin[3] = {sources.min.x, sources.min.y - s.cellHeight, sources.min.z};
    const float bmax[3] = {sources.max.x, sources.max.y, sources.max.z};
    std::copy(std::begin(bmin), std::end(bmin), g.bmin);
    std::copy(std::begin(bmax), std::end(bmax), g.bmax);
    rcCalcGridSize(bmin, bmax, s.cellSize, &g.width, &g.depth);
    const double layers = std::ceil((double{bmax[1]} - bmin[1]) / s.cellHeight);
    if (g.width < 1 || g.depth < 1 || g.width > kMaxCells || g.depth > kMaxCells ||
        layers > RC_SPAN_MAX_HEIGHT)
        return "the covered box is too large for the cell size (at most " + std::to_string(kMaxCells) +
               " cells across and " + std::to_string(RC_SPAN_MAX_HEIGHT) + " high)";
    g.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    g.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    g.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    return {};
}

// Samples the ground and the solids into `solid`; why it failed, or empty.
std::string SampleSolids(rcContext& ctx, const NavMeshSources& sources, const NavMeshSettings& s,
                         const Grid& g, rcHeightfield& solid) {
    const float* bmin = g.bmin;
    const float* bmax = g.bmax;
    const int width = g.width, depth = g.depth, walkableClimb = g.walkableClimb;

    // Surfaces: the ground and every face of every solid. Faces give the solids their exact outline,
    // cells they only touch included.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    if (sources.ground && sources.min.y <= 0 && sources.max.y >= 0) {
        verts = {bmin[0], 0, bmin[2], bmin[0], 0, bmax[2], bmax[0], 0, bmax[2], bmax[0], 0, bmin[2]};
        tris = {0, 1, 2, 0, 2, 3};
        areas = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    }
    const float minUp = std::cos(s.maxSlope * Quaternion::kDegToRad);
    std::vector<Shape> boxes;
    boxes.reserve(sources.solids.size());
    for (const Shape& shape : sources.solids) {
        boxes.push_back(AsBox(shape));
        AddBoxTriangles(boxes.back(), minUp, verts, tris, areas);
    }
    if (!tris.empty() &&
        !rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), solid, walkableClimb))
        return "out of memory while sampling the surfaces";

    // Faces alone leave a hollow inside each solid that would read as a floor under a roof: fill every
    // column whose centre passes through the solid, from its bottom to its top. The top keeps the area
    // of the face that lies there.
    const float top = bmax[1] - bmin[1];
    for (const Shape& box : boxes) {
        const Vector3 lo = box.Min(), hi = box.Max();
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - bmin[0]) / s.cellSize)));
        const int x1 = std::min(width - 1, static_cast<int>(std::floor((hi.x - bmin[0]) / s.cellSize)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - bmin[2]) / s.cellSize)));
        const int z1 = std::min(depth - 1, static_cast<int>(std::floor((hi.z - bmin[2]) / s.cellSize)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                float y0, y1;
                const float cx = bmin[0] + (static_cast<float>(x) + 0.5f) * s.cellSize;
                const float cz = bmin[2] + (static_cast<float>(z) + 0.5f) * s.cellSize;
                if (!ColumnThrough(box, cx, cz, y0, y1)) continue;
                y0 = std::max(y0 - bmin[1], 0.0f);
                y1 = std::min(y1 - bmin[1], top);
                if (y1 < y0) continue;
                const int smin = static_cast<int>(std::floor(y0 / s.cellHeight));
                const int smax = std::max(smin + 1, static_cast<int>(std::ceil(y1 / s.cellHeight)));
                if (smax > RC_SPAN_MAX_HEIGHT) continue;
                if (!rcAddSpan(&ctx, solid, x, z, static_cast<unsigned short>(smin),
                               static_cast<unsigned short>(smax), RC_NULL_AREA, walkableClimb))
                    return "out of memory while filling the solids";
            }
        }
    }
    return {};
}

// The walkable polygons of the sampled solids, with their heights, flagged walkable; why they could
// not be built, or empty. The height field goes as soon as the regions are built.
std::string BuildPolygons(rcContext& ctx, const NavMeshSettings& s, const Grid& g,
                          Owned<rcHeightfield, rcFreeHeightField> solid,
                          Owned<rcPolyMesh, rcFreePolyMesh>& polys,
                          Owned<rcPolyMeshDetail, rcFreePolyMeshDetail>& detail) {
    const int walkableHeight = g.walkableHeight, walkableClimb = g.walkableClimb;
    const int walkableRadius = g.walkableRadius;
    const float cellArea = s.cellSize * s.cellSize;
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *open) ||
        !rcErodeWalkableArea(&ctx, walkableRadius, *open) || !rcBuildDistanceField(&ctx, *open) ||
        !rcBuildRegions(&ctx, *open, 0, static_cast<int>(std::ceil(kMinIslandArea / cellArea)),
                        static_cast<int>(std::ceil(kMergeArea / cellArea))))
        return "could not build the walkable regions";
    solid.reset();

    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    polys.reset(rcAllocPolyMesh());
    detail.reset(rcAllocPolyMeshDetail());
    if (!contours || !polys || !detail ||
        !rcBuildContours(&ctx, *open, kMaxSimplification, static_cast<int>(kMaxEdgeLength / s.cellSize),
                         *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, kVertsPerPolygon, *polys))
        return "could not build the polygons";
    if (polys->npolys == 0) return "nothing is walkable in the covered box";
    if (polys->nverts >= 0xffff) return "too many polygon corners for one mesh";
    if (!rcBuildPolyMeshDetail(&ctx, *polys, *open, s.cellSize * 6, s.cellHeight, *detail))
        return "could not build the polygons' heights";

    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    return {};
}

// The polygons as Detour's mesh data; why they could not be laid out, or empty.
std::string LayOut(const NavMeshSettings& s, const rcPolyMesh& polys, const rcPolyMeshDetail& detail,
                   std::vector<unsigned char>& out) {
    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    std::copy(std::begin(polys.bmin), std::end(polys.bmin), params.bmin);
    std::copy(std::begin(polys.bmax), std::end(polys.bmax), params.bmax);
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return "could not lay out the mesh data";
    out.assign(data, data + dataSize);
    dtFree(data);
    return {};
}

}  // namespace

bool NavMesh::Build(const NavMeshSources& sources, const NavMeshSettings& s, const std::string& cacheFile) {
    auto fail = [](const std::string& why) {
        Log::Error("NavMesh.Build: " + why + "; the mesh is left as it was");
        return false;
    };
    if (const std::string why = Refusal(sources, s); !why.empty()) return fail(why);

    const std::uint64_t key = cacheFile.empty() ? 0 : KeyOf(sources, s);
    if (!cacheFile.empty()) {
        if (std::optional<Baked> cached = ReadCache(cacheFile, key)) {
            const std::string why = Adopt(*cached, s, true);
            if (why.empty()) return true;
            Log::Warning("NavMesh: the cache \"" + cacheFile + "\" cannot be used (" + why +
                         "); building the mesh again");
        }
    }

    Grid grid;
    if (const std::string why = LayGrid(sources, s, grid); !why.empty()) return fail(why);
    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, grid.width, grid.depth, grid.bmin, grid.bmax, s.cellSize,
                                       s.cellHeight))
        return fail("out of memory for the height field");
    if (const std::string why = SampleSolids(ctx, sources, s, grid, *solid); !why.empty()) return fail(why);
    Owned<rcPolyMesh, rcFreePolyMesh> polys;
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail;
    if (const std::string why = BuildPolygons(ctx, s, grid, std::move(solid), polys, detail); !why.empty())
        return fail(why);

    Baked baked;
    if (const std::string why = LayOut(s, *polys, *detail, baked.data); !why.empty()) return fail(why);
    baked.min = {polys->bmin[0], polys->bmin[1], polys->bmin[2]};
    baked.max = {polys->bmax[0], polys->bmax[1], polys->bmax[2]};
    baked.polygons = polys->npolys;
    if (!cacheFile.empty()) WriteCache(cacheFile, key, baked);
    if (const std::string why = Adopt(baked, s, false); !why.empty()) return fail(why);
    return true;
}

std::string NavMesh::Adopt(const Baked& baked, const NavMeshSettings& s, bool cached) {
    const auto size = static_cast<int>(baked.data.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(baked.data.size(), DT_ALLOC_PERM));
    if (!data) return "out of memory for the mesh data";
    std::copy(baked.data.begin(), baked.data.end(), data);
    auto built = std::make_unique<Impl>();
    built->mesh.reset(dtAllocNavMesh());
    if (!built->mesh || dtStatusFailed(built->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return "could not load the mesh data";
    }
    built->query.reset(dtAllocNavMeshQuery());
    if (!built->query || dtStatusFailed(built->query->init(built->mesh.get(), kSearchNodes)))
        return "out of memory for the path search";
    built->filter.setIncludeFlags(kWalkableFlag);
    built->settings = s;
    built->min = baked.min;
    built->max = baked.max;
    built->polygons = baked.polygons;
    built->version = NextVersion();
    built->fromCache = cached;
    impl_ = std::move(built);
    return {};
}

bool NavMesh::IsBuilt() const {
    return impl_ != nullptr;
}

bool NavMesh::fromCache() const {
    return impl_ && impl_->fromCache;
}

int NavMesh::PolygonCount() const {
    return impl_ ? impl_->polygons : 0;
}

std::uint64_t NavMesh::version() const {
    return impl_ ? impl_->version : 0;
}

const NavMeshSettings& NavMesh::settings() const {
    static const NavMeshSettings none;
    return impl_ ? impl_->settings : none;
}

std::optional<Vector3> NavMesh::ClosestPoint(Vector3 point) const {
    dtPolyRef ref;
    Vector3 on;
    if (!impl_ || !Finite(point) || !impl_->Nearest(point, ref, on)) return std::nullopt;
    return on;
}

NavPath NavMesh::FindPath(Vector3 from, Vector3 to) const {
    NavRoute route;
    Plan(route, from, to);
    return std::move(route.path);
}

// Reuses the destination's polygon and point while the destination is the same, and the polygon
// chain while the follower is still on it. A rebuilt mesh has a new version, which ends both.
void NavMesh::Plan(NavRoute& route, Vector3 from, Vector3 to) const {
    // Both are worked out before the route is overwritten below, else they would compare the new
    // values with themselves.
    const bool sameMesh = impl_ && route.mesh == impl_->version;
    const bool sameTo = sameMesh && route.toPolygon != 0 && route.to == to;
    route.mesh = version();
    route.from = from;
    route.to = to;
    route.path = {};
    if (!impl_ || !Finite(from) || !Finite(to)) {
        route.toPolygon = 0;
        route.polygons.clear();
        return;
    }
    const Impl& m = *impl_;

    dtPolyRef start = 0, end = route.toPolygon;
    Vector3 startOn, endOn = route.toOnMesh;
    if (!m.Nearest(from, start, startOn) || (!sameTo && !m.Nearest(to, end, endOn))) {
        route.toPolygon = 0;
        route.polygons.clear();
        return;
    }

    // The polygons found last time still lead from the follower's polygon to the destination's.
    auto& polys = route.polygons;
    const auto here = std::find(polys.begin(), polys.end(), start);
    // Also holds when the destination moved within its polygon. With the chain 5, 8, 9, 12 and the
    // follower now in 9, the first two are dropped; a follower off the chain starts a new search.
    if (sameMesh && end == route.toPolygon && here != polys.end()) {
        polys.erase(polys.begin(), here);
    } else {
        polys.resize(kMaxPolygons);
        int count = 0;
        const float a[3] = {startOn.x, startOn.y, startOn.z}, b[3] = {endOn.x, endOn.y, endOn.z};
        // When the destination cannot be reached, or the chain would exceed kMaxPolygons, this
        // gives a chain ending short of it.
        m.query->findPath(start, end, a, b, &m.filter, polys.data(), &count, kMaxPolygons);
        polys.resize(static_cast<std::size_t>(std::max(count, 0)));
    }
    route.toPolygon = end;
    route.toOnMesh = endOn;
    if (polys.empty()) return;

    // A destination off the mesh (beside it, far above or below it) is not where the path ends.
    const float across = std::hypot(to.x - endOn.x, to.z - endOn.z), above = to.y - endOn.y;
    // With a climb of 0.5 and cells 0.25 high, a destination may be up to 0.75 below the mesh, or
    // as far above it as the agent is tall.
    const bool toOnMesh = across <= m.settings.cellSize &&
                          above >= -(m.settings.maxClimb + m.settings.cellHeight) &&
                          above <= m.settings.agentHeight;
    route.path.complete = polys.back() == end && toOnMesh;
    float last[3] = {endOn.x, endOn.y, endOn.z};
    // A chain that ends short leads to the point of its last polygon nearest the destination.
    if (polys.back() != end) {
        const float target[3] = {endOn.x, endOn.y, endOn.z};
        m.query->closestPointOnPoly(polys.back(), target, last, nullptr);
    }
    const float first[3] = {from.x, from.y, from.z};
    float corners[kMaxCorners * 3];
    int count = 0;
    // Pulls a line through the chain, with a corner where it must bend. The start may lie off the
    // mesh, as Detour moves it onto the first polygon.
    m.query->findStraightPath(first, last, polys.data(), static_cast<int>(polys.size()), corners, nullptr,
                              nullptr, &count, kMaxCorners);
    route.path.corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        route.path.corners.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
}

}  // namespace engine
