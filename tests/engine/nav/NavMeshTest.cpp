/*
 * Checks that a navigation mesh built from a scene's colliders gives paths and nearest points that
 * respect those colliders. The tests place colliders, call Build on a surface and then query its
 * mesh, largely from (-5, 0, 0) to (5, 0, 0), where two corners mean a straight walk and more mean
 * a detour. Build has to follow a change to the scene or the settings before a query can show it,
 * because queries answer from the last mesh that was built. A refused build leaves that earlier
 * mesh in use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/physics/Physics.h"
#include "tests/engine/nav/NavFixture.h"

using namespace engine;
using namespace navtest;

namespace {

using NavMeshTest = NavTest;

// How near a path comes to `solid`, to the nearest 0.05 units, along its segments at height 0.5.
float Clearance(const NavPath& path, const Shape& solid) {
    // Stays infinite for a path of fewer than two corners, which has no segment to sample.
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i], b = path.corners[i + 1];
        // Samples lie at most about 0.01 apart. The added one keeps steps above zero when both
        // corners coincide, so the division below cannot become 0 / 0.
        const int steps = static_cast<int>(Across(a, b) / 0.01f) + 1;
        for (int k = 0; k <= steps; ++k) {
            Vector3 p = Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps));
            p.y = 0.5f;
            // The sphere grows by 0.05 until the next size would touch, so the result is rounded
            // down, and the search stops near 2. For a solid 0.42 away the spheres up to 0.40
            // miss, 0.45 touches, and r ends at 0.40.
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
    const Case cases[] = {
        {"wall",
         [this]() -> Collider& {
             // Reaches from z = -4 to 4, across the straight line between the two ends of the
             // path.
             return Box("Wall", 0, 0, {1, 2, 8});
         }},
        {"turned wall",
         [this]() -> Collider& {
             BoxCollider& wall = Box("Wall", 0, 0, {1, 2, 8});
             wall.transform().SetRotation(Quaternion::AngleAxis(30, Vector3::Up()));
             return wall;
         }},
        {"sphere",
         [this]() -> Collider& {
             // At y = 1 the ball is 2 wide to each side, but where it meets the ground only about
             // 1.73, so a path that looked at the ground alone would come too near.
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
        // The start, the end and at least one bend between them.
        ASSERT_GE(path.corners.size(), 3u);
        EXPECT_LT(Across(path.corners.front(), {-5, 0, 0}), 1e-3f);
        EXPECT_LT(Across(path.corners.back(), {5, 0, 0}), 1e-3f);
        EXPECT_GE(Clearance(path, solid), 0.35f);
    }

    // The same walk without a solid has no bend, so the bends above come from the solids and not
    // from how the mesh is divided.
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
             // Every bit but bit 3 stays set, so only the obstacle's new layer drops out of the
             // build.
             surface->layerMask = ~(1 << 3);
         },
         false},
        {"box carried by an agent",
         [this](SceneObject& o) {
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
        // Stretched to 6 along z, the obstacle lies across the path, so a collider that counts
        // forces a detour.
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
    const NavMesh* built = NavMeshSurface::For(scene());
    // Stops the test here when the scene has no surface, since the next line dereferences the
    // pointer.
    ASSERT_NE(built, nullptr);
    EXPECT_GT(built->FindPath({-5, 0, 0}, {5, 0, 0}).corners.size(), 2u);

    // The mesh is the scene as it was built: an obstacle that goes still blocks until the next build.
    Reload();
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
    // Inside the block the ground is only 1 below the point and the top 2 above, yet the top is
    // expected, because the ground there is covered by the solid. The last point lies past the
    // box, whose edge is at x = -10; the answer is a little inside that edge, anywhere from -9.7
    // to -9.1.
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
    // An unchanged version after a refused build shows that the mesh was not replaced, even by an
    // equal one.
    const std::uint64_t version = surface->mesh().version();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* build;
        std::function<void(NavMeshSurface&)> change;
    };
    // Each change spoils one thing on a surface that is otherwise good. NaN has its own case
    // because it compares false with everything, so a check such as radius < 0 would let it pass.
    // The last case lifts the box far above the ground and the wall's top at y = 2.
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
        // The copy takes over the good settings but must not count as built, even though the
        // surface it is copied from has a mesh.
        NavMeshSurface& copy = Place("Copy", {}).AddComponent<NavMeshSurface>(*surface);
        c.change(copy);
        // Cleared here so that the single error counted below comes from this build.
        log.Clear();
        EXPECT_FALSE(copy.Build());
        EXPECT_EQ(log.Count(LogLevel::Error, "NavMesh.Build"), 1u);
        EXPECT_FALSE(copy.mesh().IsBuilt());
        Destroy(copy.gameObject());

        // The same change on a surface that already has a mesh: the build fails, but the path
        // still bends around the wall.
        c.change(*surface);
        EXPECT_FALSE(surface->Build());
        EXPECT_EQ(surface->mesh().version(), version);
        EXPECT_GT(surface->mesh().FindPath({-5, 0, 0}, {5, 0, 0}).corners.size(), 2u) << "the old mesh";
        // Undoes whatever the case changed. The next copy is made from this surface, so a leftover
        // bad value would make later cases fail for the wrong reason.
        surface->settings = {};
        surface->size = {20, 10, 20};
        surface->center = {};
    }
}

}  // namespace
