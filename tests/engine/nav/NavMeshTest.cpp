/*
 * Builds small levels, bakes each into a navigation mesh and judges the mesh by the paths and
 * points it gives back. The usual probe is a path from (-5, 0, 0) to (5, 0, 0): two corners mean
 * the way is straight, more mean that something between them was walked around. The fixture holds
 * the current scene and its surface, and reloading replaces both, so solids and settings must be
 * put in place after a reload and before the build. The cache tests add a file in the data folder
 * that outlives the reload, so a second build of the same level can load what the first one wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/engine/nav/NavFixture.h"

using namespace engine;
using namespace navtest;

namespace {

using NavMeshTest = NavTest;

// How near a path comes to `solid`, to the nearest 0.05 units, along its segments at height 0.5.
float Clearance(const NavPath& path, const Shape& solid) {
    // Stays infinite for a path of fewer than two corners, which has no segment to measure;
    // callers check the corner count first.
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i], b = path.corners[i + 1];
        // Samples lie at most 0.01 apart. The added 1 keeps the count above zero, so two corners
        // at one spot do not divide by zero below.
        const int steps = static_cast<int>(Across(a, b) / 0.01f) + 1;
        for (int k = 0; k <= steps; ++k) {
            Vector3 p = Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps));
            p.y = 0.5f;
            // Grows a sphere in steps of 0.05 until the next size would touch the solid, so the
            // result is rounded down: a true gap of 0.47 gives 0.45. The search ends at about 2,
            // which is far more than the tests ask for.
            float r = 0;
            while (r < 2 && !Overlaps(Shape::Sphere(p, r + 0.05f), solid)) r += 0.05f;
            nearest = std::min(nearest, r);
        }
    }
    return nearest;
}

TEST_F(NavMeshTest, PathsGoAroundSolidsKeepingTheAgentsRadiusFromThem) {
    struct Case {
        const char* solid;
        std::function<Collider&()> make;
    };
    // Each solid lies across the straight line between the two end points and leaves room to pass
    // within the surface. They are made by functions because the scene they belong to is loaded
    // only inside the loop.
    const Case cases[] = {
        {"wall",
         [this]() -> Collider& {
             return Box("Wall", 0, 0, {1, 2, 8});
         }},
        {"turned wall",
         [this]() -> Collider& {
             BoxCollider& wall = Box("Wall", 0, 0, {1, 2, 8});
             // Turned by 30 degrees, the wall no longer lines up with the axes; the clearance is
             // measured against the turned shape, not a box around it.
             wall.transform().SetRotation(Quaternion::AngleAxis(30, Vector3::Up()));
             return wall;
         }},
        {"sphere",
         [this]() -> Collider& {
             auto& ball = Place("Ball", {0, 1, 0}).AddComponent<SphereCollider>();
             ball.radius = 2;
             return ball;
         }},
        {"capsule lying across",
         [this]() -> Collider& {
             auto& trunk = Place("Trunk", {0, 0.5f, 0}).AddComponent<CapsuleCollider>();
             trunk.direction = CapsuleDirection::Z;
             trunk.height = 8;
             return trunk;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solid);
        Reload();
        const Shape solid = c.make().WorldShape();
        ASSERT_TRUE(surface->Build());
        const NavPath path = surface->mesh().FindPath({-5, 0, 0}, {5, 0, 0});
        ASSERT_TRUE(path.complete);
        // A start, an end and at least one turn between them.
        ASSERT_GE(path.corners.size(), 3u);
        EXPECT_LT(Across(path.corners.front(), {-5, 0, 0}), 1e-3f);
        EXPECT_LT(Across(path.corners.back(), {5, 0, 0}), 1e-3f);
        // Holds at every sample: a sphere of this radius on the path does not touch the solid.
        EXPECT_GE(Clearance(path, solid), 0.35f);
    }

    Reload();
    ASSERT_TRUE(surface->Build());
    const NavPath open = surface->mesh().FindPath({-5, 0, 0}, {5, 0, 0});
    EXPECT_TRUE(open.complete);
    EXPECT_EQ(open.corners.size(), 2u) << "open ground: straight there";
}

TEST_F(NavMeshTest, OnlySolidCollidersOfTheLevelAreObstacles) {
    struct Case {
        const char* collider;
        std::function<void(SceneObject&)> make;
        // Whether the path from one side to the other has to bend around the object.
        bool blocks;
    };
    const Case cases[] = {
        {"solid box", [](SceneObject& o) { o.AddComponent<BoxCollider>(); }, true},
        {"trigger box", [](SceneObject& o) { o.AddComponent<BoxCollider>().isTrigger = true; }, false},
        {"disabled box", [](SceneObject& o) { o.AddComponent<BoxCollider>().SetEnabled(false); }, false},
        {"box on an inactive object",
         [](SceneObject& o) {
             o.AddComponent<BoxCollider>();
             o.SetActive(false);
         },
         false},
        {"box on a layer left out",
         [this](SceneObject& o) {
             o.AddComponent<BoxCollider>();
             o.SetLayer(3);
             // Clears bit 3 alone, the layer the object was just put on. The next case starts from
             // a new surface, so the mask does not carry over.
             surface->layerMask = ~(1 << 3);
         },
         false},
        {"box carried by an agent",
         [this](SceneObject& o) {
             // The agent stands 8 units to the side of the path, so it is the carried box that is
             // in question here.
             Agent("Carrier", 0, -8);
             o.transform().SetParent(&scene().Find("Carrier")->transform());
             o.AddComponent<BoxCollider>();
         },
         false},
        {"character mover", [](SceneObject& o) { o.AddComponent<CharacterController>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider);
        Reload();
        SceneObject& o = Place("Obstacle", {0, 1, 0});
        // Stretches the collider to six times its length along z, across the path, so that one
        // that counts cannot be missed.
        o.transform().SetLocalScale({2, 2, 6});
        c.make(o);
        ASSERT_TRUE(surface->Build());
        EXPECT_EQ(surface->mesh().FindPath({-5, 0, 0}, {5, 0, 0}).corners.size() > 2, c.blocks);
    }

    // Built by the level's builder, before the scene is live and its colliders take part in the physics.
    LoadScene([](Scene& s) {
        SceneObject& wall = s.CreateObject("Wall");
        wall.transform().SetPosition({0, 1, 0});
        wall.AddComponent<BoxCollider>().size = {1, 2, 6};
        auto& level = s.CreateObject("Level").AddComponent<NavMeshSurface>();
        level.size = {20, 10, 20};
        EXPECT_TRUE(level.Build());
    });
    // The fixture's `surface` was set for the scene before this one, so the mesh is looked up
    // through the live scene instead.
    const NavMesh* built = NavMeshSurface::For(scene());
    ASSERT_NE(built, nullptr);
    EXPECT_GT(built->FindPath({-5, 0, 0}, {5, 0, 0}).corners.size(), 2u);

    // The mesh is the scene as it was built: an obstacle that goes still blocks until the next build.
    Reload();
    // One door and one surface serve both builds below, so the change of path can come only from
    // building again.
    BoxCollider& door = Box("Door", 0, 0, {1, 2, 6});
    ASSERT_TRUE(surface->Build());
    door.SetEnabled(false);
    EXPECT_GT(surface->mesh().FindPath({-5, 0, 0}, {5, 0, 0}).corners.size(), 2u);
    ASSERT_TRUE(surface->Build());
    EXPECT_EQ(surface->mesh().FindPath({-5, 0, 0}, {5, 0, 0}).corners.size(), 2u);
}

TEST_F(NavMeshTest, TheClosestPointIsOnWalkableGroundOrOnTopsNeverInsideASolid) {
    Box("Block", 4, 4, {6, 3, 6});  // x and z from 1 to 7, top at y = 3
    ASSERT_TRUE(surface->Build());
    struct Case {
        const char* point;
        Vector3 at, expected;
        float tolerance;
    };
    // From inside the block the top is 2 units away and the nearest side 3, so the answer is the
    // top. The covered box ends at x = -10, but the walkable ground stops a little short of it,
    // hence -9.4 with a wider tolerance.
    const Case cases[] = {
        {"over open ground", {-3, 1, -5}, {-3, 0, -5}, 0.11f},
        {"inside the block", {4, 1, 4}, {4, 3, 4}, 0.11f},
        {"beyond the covered box", {-30, 0, 0}, {-9.4f, 0, 0}, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        const auto p = surface->mesh().ClosestPoint(c.at);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->x, c.expected.x, c.tolerance);
        EXPECT_NEAR(p->y, c.expected.y, 0.11f);
        EXPECT_NEAR(p->z, c.expected.z, c.tolerance);
    }
    // The block's top is an island: it is not reached from the ground.
    EXPECT_FALSE(surface->mesh().FindPath({-3, 0, -5}, {4, 3, 4}).complete);
}

TEST_F(NavMeshTest, BadBuildsAreRefusedAndKeepTheMeshItHad) {
    Box("Wall", 0, 0, {1, 2, 8});
    ASSERT_TRUE(surface->Build());
    // Compared after each refused build: an unchanged version shows that the mesh was not
    // replaced.
    const std::uint64_t version = surface->mesh().version();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* build;
        std::function<void(NavMeshSurface&)> change;
    };
    const Case cases[] = {
        {"zero cell size", [](NavMeshSurface& s) { s.settings.cellSize = 0; }},
        {"radius not a number", [nan](NavMeshSurface& s) { s.settings.agentRadius = nan; }},
        {"upright slope", [](NavMeshSurface& s) { s.settings.maxSlope = 90; }},
        {"flat box", [](NavMeshSurface& s) { s.size.x = 0; }},
        {"box too large for its cells",
         [](NavMeshSurface& s) {
             s.size = {10000, 10, 10000};
         }},
        {"nothing walkable", [](NavMeshSurface& s) { s.center.y = 50; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        // Tries the bad build on a surface that has no mesh of its own. A refused build keeps what
        // was there, so finding it unbuilt afterwards also shows that copying a surface does not
        // bring its mesh along.
        NavMeshSurface& copy = Place("Copy", {}).AddComponent<NavMeshSurface>(*surface);
        c.change(copy);
        // Leaves the copy's error as the one to be counted.
        log.Clear();
        EXPECT_FALSE(copy.Build());
        EXPECT_EQ(log.Count(LogLevel::Error, "NavMesh.Build"), 1u);
        EXPECT_FALSE(copy.mesh().IsBuilt());
        Destroy(copy.gameObject());

        // The same bad build on the surface that has a mesh: it must fail too, but the old path
        // around the wall has to remain.
        c.change(*surface);
        EXPECT_FALSE(surface->Build());
        EXPECT_EQ(surface->mesh().version(), version);
        EXPECT_GT(surface->mesh().FindPath({-5, 0, 0}, {5, 0, 0}).corners.size(), 2u) << "the old mesh";
        // The scene is not reloaded between cases, so the change is undone by hand; otherwise the
        // next build could be refused for this case's reason.
        surface->settings = {};
        surface->size = {20, 10, 20};
        surface->center = {};
    }
}

// The surface's cache files in the test's data folder.
std::vector<std::string> CacheFiles(const std::string& folder) {
    // The order of a directory listing is unspecified, so callers rely on there being a single
    // file. A folder that does not exist throws.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("NavMesh-")) files.push_back(entry.path().string());
    return files;
}

std::string Bytes(const std::string& file) {
    // Binary mode keeps the bytes as they are on disk, which the exact comparisons need. A file
    // that cannot be opened reads as empty.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& file, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next build reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class NavCacheTest : public NavTest {
protected:
    // A fresh scene with a wall, its surface built; `wallX` places the wall across.
    void BuildLevel(float wallX = 0) {
        Reload();
        Box("Wall", wallX, 0, {1, 2, 8});
        // Cleared just before the build, so what a test finds in the log comes from the latest
        // build. A failed assertion here leaves only this helper, not the test that called it.
        log.Clear();
        ASSERT_TRUE(surface->Build());
    }
    std::vector<Vector3> Corners() const { return surface->mesh().FindPath({-5, 0, 0}, {5, 0, 0}).corners; }
};

TEST_F(NavCacheTest, AMeshIsBuiltOnceAndLoadedWhileItsSolidsAndSettingsStayTheSame) {
    BuildLevel();
    EXPECT_FALSE(surface->mesh().fromCache());
    ASSERT_EQ(CacheFiles(dataDir).size(), 1u);
    const std::string file = CacheFiles(dataDir).front();
    const std::vector<Vector3> built = Corners();
    const int polygons = surface->mesh().PolygonCount();

    BuildLevel();
    EXPECT_TRUE(surface->mesh().fromCache()) << "the same level: the kept mesh";
    EXPECT_EQ(Corners(), built);
    EXPECT_EQ(surface->mesh().PolygonCount(), polygons);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "NavMesh"));

    // What the mesh is made of changed: the file is stale, so the mesh is built and the file replaced.
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"the wall moved", [this] { BuildLevel(1); }},
        {"the agent is thinner",
         [this] {
             // Not done through BuildLevel, which builds at once: the radius has to be set between
             // the reload and the build.
             Reload();
             Box("Wall", 0, 0, {1, 2, 8});
             surface->settings.agentRadius = 0.3f;
             ASSERT_TRUE(surface->Build());
         }},
        {"the wall is gone",
         [this] {
             Reload();
             ASSERT_TRUE(surface->Build());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        BuildLevel();  // the file holds the wall's level again
        c.make();
        EXPECT_FALSE(surface->mesh().fromCache());
        // A stale mesh loaded by mistake would give the old corners again.
        EXPECT_NE(Corners(), built);
        EXPECT_EQ(CacheFiles(dataDir), std::vector<std::string>{file}) << "one file per surface";
        // Makes the same changed level a second time, which must now match the file that the first
        // build wrote.
        c.make();
        EXPECT_TRUE(surface->mesh().fromCache()) << "kept again after the build";
    }
}

TEST_F(NavCacheTest, ADamagedCacheIsBuiltAgainAndReplacedNeverTrusted) {
    BuildLevel();
    const std::string file = CacheFiles(dataDir).front();
    const std::string good = Bytes(file);
    const std::vector<Vector3> built = Corners();
    // Keeps the offsets used below inside the file: 100 bytes from its end and 20 from its start.
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* damage;
        std::string bytes;
    };
    std::string flipped = good, header = good;
    // Flipping one bit makes the byte differ whatever it held, while the file keeps its length.
    flipped[good.size() - 100] = static_cast<char>(flipped[good.size() - 100] ^ 0x40);
    header[0] = 'X';
    const Case cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"cut in its header", good.substr(0, 20)},
        {"a byte of the mesh changed", flipped},
        {"not a cache", header},
        {"runs on", good + "more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Write(file, c.bytes);
        BuildLevel();
        EXPECT_FALSE(surface->mesh().fromCache());
        EXPECT_EQ(log.Count(LogLevel::Warning, "is damaged"), 1u);
        EXPECT_EQ(Corners(), built);
        // Equal to the last byte, so building the same level twice must write the same file.
        EXPECT_EQ(Bytes(file), good) << "replaced by the built mesh";
        BuildLevel();
        EXPECT_TRUE(surface->mesh().fromCache());
    }

    // A cache that cannot be written costs only the next build.
    std::filesystem::remove(file);
    // A directory under the file's name can be neither read nor written as a file, so the build
    // has to do without the cache and still give its mesh.
    std::filesystem::create_directory(file);
    BuildLevel();
    EXPECT_FALSE(surface->mesh().fromCache());
    EXPECT_EQ(Corners(), built);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be"));
}

}  // namespace
