/*
 * Checks which colliders sphere and box queries report, comparing names or whole lists in exact
 * order. The tests build a scene with the fixture's helpers, change transforms, shapes, layers or
 * activity, and then query, mostly with no frame in between, so a query has to take in pending
 * changes by itself. The earlier tests rely on positions worked out by hand. The last one makes
 * random changes and holds the queries to a plain loop over the same colliders.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physicstest;

namespace {

class QueryTest : public PhysicsTest {};

// A query of radius 0 is a point test, so a surface is pinned between a point just inside it and
// one just outside. The shapes stand far enough apart that a point lies in one of them at most.
TEST_F(QueryTest, CollidersFollowTheirObjectsPositionRotationAndScale) {
    const Quaternion quarterTurn = Quaternion::AngleAxis(90, Vector3::Up());  // +x turns to -z

    // Local centre (1, 0, 0), size (2, 1, 1), scaled (1, 1, 3) and turned: x 8.5..11.5, y -0.5..0.5, z -2..0.
    auto& box = Box("box", {10, 0, 0}, {2, 1, 1});
    box.center = {1, 0, 0};
    // The scale works on the object's own axes, before the turn: depth 1 becomes 3 along local z,
    // which the quarter turn lays along world x, 1.5 to each side of x = 10.
    box.transform().SetLocalScale({1, 1, 3});
    box.transform().SetRotation(quarterTurn);

    // A child at local x 1 under a parent scaled (2, 1, 1): centre (2, 5, 0), radius 1 (the largest scale).
    SceneObject& parent = Place("parent", {0, 5, 0});
    parent.transform().SetLocalScale({2, 1, 1});
    auto& sphere = scene().CreateObject("sphere", &parent.transform()).AddComponent<SphereCollider>();
    sphere.transform().SetLocalPosition({1, 0, 0});

    // Along x before the turn, so along z after it: the segment's ends at z = -1 and 1, tips at 1.5.
    auto& capsule = Place("capsule", {0, -10, 0}).AddComponent<CapsuleCollider>();
    capsule.direction = CapsuleDirection::X;
    // The height includes the round ends: 3 / 2 less the radius 0.5 leaves 1 for each half of the
    // segment.
    capsule.height = 3;
    capsule.transform().SetRotation(quarterTurn);

    // Turned by 45 degrees, the corners reach 1.41 along x and z while the faces stand 1 from the
    // centre. So (1.2, 0) is inside only because of the turn, and (0.9, 0.9), 1.27 out along the
    // diagonal, would be inside only without it.
    Box("diamond", {0, 20, 0}, {2, 2, 2}).transform().SetRotation(Quaternion::AngleAxis(45, Vector3::Up()));

    // A mover stays upright on a tipped object.
    Mover("mover", {0, 30, 0}).transform().SetRotation(Quaternion::AngleAxis(90, Vector3::Forward()));

    struct Case {
        Vector3 point;
        const char* inside;  // the collider found there, or nothing
    };
    // The last point, 0.9 to the side of the mover, would be inside if the capsule had tipped over
    // with its object.
    const Case cases[] = {
        {{11.4f, 0.4f, -1.9f}, "box"}, {{10, 0, 0.1f}, nullptr},   {{11.6f, 0, -1}, nullptr},
        {{10, 0.6f, -1}, nullptr},     {{2, 5.95f, 0}, "sphere"},  {{2, 6.05f, 0}, nullptr},
        {{0, -10, 1.45f}, "capsule"},  {{0, -10, 1.55f}, nullptr}, {{0.45f, -10, 0}, "capsule"},
        {{0.55f, -10, 0}, nullptr},    {{1.2f, 20, 0}, "diamond"}, {{0.9f, 20, 0.9f}, nullptr},
        {{0, 30.95f, 0}, "mover"},     {{0.9f, 30, 0}, nullptr},
    };
    for (const Case& c : cases) {
        const Names found = NamesOf(Physics::OverlapSphere(c.point, 0));
        EXPECT_EQ(found, c.inside ? Names{c.inside} : Names{})
            << "at (" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")";
    }
}

// The steps build on each other, so their order and the points in the table belong together. Each
// step names a point the sphere has newly reached, which a shape kept from the last query would
// miss, and one that has to be empty.
TEST_F(QueryTest, AQuerySeesEveryChangeSinceTheLastOne) {
    // Each step changes what a sphere child at local x 1 under "parent" is, after a query has seen it.
    SceneObject& parent = Place("parent", {0, 0, 0});
    SceneObject& other = Place("other", {0, 0, 50});
    auto& sphere = scene().CreateObject("sphere", &parent.transform()).AddComponent<SphereCollider>();
    sphere.transform().SetLocalPosition({1, 0, 0});
    // Exactly one hit is asked for, so a collider listed twice fails just as a missing one does.
    auto hitsAt = [](Vector3 p) { return Physics::OverlapSphere(p, 0.1f, ~0).size() == 1; };
    ASSERT_TRUE(hitsAt({1, 0, 0}));

    struct Step {
        const char* change;
        std::function<void()> make;
        Vector3 now, notAnyMore;
    };
    // With the parent at z = 10, the quarter turn swings the child from +x to -z, to (0, 0, 9).
    // Radius 3 then reaches down to z = 6, so 6.5 is hit and 4 is not.
    const Step steps[] = {
        {"the parent moves",
         [&] {
             parent.transform().SetPosition({0, 0, 10});
         },
         {1, 0, 10},
         {1, 0, 0}},
        {"the parent turns",
         [&] { parent.transform().SetRotation(Quaternion::AngleAxis(90, Vector3::Up())); },
         {0, 0, 9},
         {1, 0, 10}},
        {"the radius grows", [&] { sphere.radius = 3; }, {0, 0, 6.5f}, {0, 0, 4}},
        {"the centre moves",
         [&] {
             // The centre is an offset from the object, so the sphere now spans y 7 to 13 and the
             // object's own position is empty.
             sphere.center = {0, 10, 0};
         },
         {0, 10, 9},
         {0, 0, 9}},
        {"the sphere changes parent",
         [&] { sphere.transform().SetParent(&other.transform(), false); },
         {1, 10, 50},
         {0, 10, 9}},
        {"the new parent scales",
         [&] {
             // The change of parent kept the local position (1, 0, 0). Scaling by 2 doubles both
             // that and the centre offset of 10, giving (2, 20, 50). The radius grows to 6, still
             // short of (1, 10, 50), which is just over 10 away.
             other.transform().SetLocalScale({2, 2, 2});
         },
         {2, 20, 50},
         {1, 10, 50}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        EXPECT_TRUE(hitsAt(step.now));
        EXPECT_FALSE(hitsAt(step.notAnyMore));
    }
}

// The query box reaches 2 along its own x and only 0.5 along y and z, so the one small sphere it
// finds tells how it was turned. At -45 degrees its long axis points between +x and +z, where the
// diagonal sphere lies 1.70 out.
TEST_F(QueryTest, OverlapBoxIsTurnedByItsOrientation) {
    Sphere("on z", {0, 0, 1.8f}, 0.01f);
    Sphere("on x", {1.8f, 0, 0}, 0.01f);
    Sphere("diagonal", {1.2f, 0, 1.2f}, 0.01f);
    const Quaternion minus45 = Quaternion::AngleAxis(-45, Vector3::Up());
    struct Case {
        Quaternion orientation;
        Names found;
    };
    // The last quaternion is 3 times the one before it and must give the same turn, without
    // stretching the box.
    const Case cases[] = {
        {Quaternion::Identity(), {"on x"}},
        {Quaternion::AngleAxis(90, Vector3::Up()), {"on z"}},
        {minus45, {"diagonal"}},
        {{minus45.x * 3, minus45.y * 3, minus45.z * 3, minus45.w * 3}, {"diagonal"}},  // not normalised
    };
    for (const Case& c : cases) {
        const Quaternion q = c.orientation;
        EXPECT_EQ(NamesOf(Physics::OverlapBox({}, {2, 0.5f, 0.5f}, q)), c.found)
            << q.x << " " << q.y << " " << q.z;
    }
    // Box against box: a long plate turned a quarter lies along z, not x.
    Box("plate", {0, 3, 0}, {4, 0.2f, 0.2f})
        .transform()
        .SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));
    // The plate's half length of 2 now runs along z, so the probe at x = 1.8 misses and the one at
    // z = 1.8 hits. At y = 3 both are clear of the spheres above.
    EXPECT_EQ(NamesOf(Physics::OverlapBox({1.8f, 3, 0}, {0.05f, 0.05f, 0.05f})), Names{});
    EXPECT_EQ(NamesOf(Physics::OverlapBox({0, 3, 1.8f}, {0.05f, 0.05f, 0.05f})), Names{"plate"});
}

// All the spheres overlap the query, so the mask alone decides. Layers 32 and -1 need a range
// check before any shift, because shifting an int by such an amount is undefined in C++.
TEST_F(QueryTest, LayerMasksSelectTheObjectsLayers) {
    for (int layer : {0, 5, 31, 32, -1}) {
        Sphere("layer " + std::to_string(layer), {}, 1).gameObject().SetLayer(layer);
    }
    struct Case {
        int mask;
        Names found;
    };
    const Case cases[] = {
        {Physics::AllLayers, {"layer 0", "layer 5", "layer 31"}},  // layers outside 0..31 are in no mask
        {1 << 5, {"layer 5"}},
        {INT_MIN, {"layer 31"}},  // layer 31 is the sign bit
        {1 | INT_MIN, {"layer 0", "layer 31"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, 0.5f, c.mask)), c.found) << "mask " << c.mask;
        EXPECT_EQ(NamesOf(Physics::OverlapBox({}, {0.5f, 0.5f, 0.5f}, {}, c.mask)), c.found)
            << "mask " << c.mask;
    }
}

// Triggers and movers are found like solid shapes, while disabled colliders and those on inactive
// objects are left out.
TEST_F(QueryTest, QueriesFindWhatTakesPartInCreationOrder) {
    auto& late = Sphere("first", {}, 1);  // becomes the last object in the hierarchy below
    Box("trigger", {}, {1, 1, 1}, true);
    Mover("mover", {});
    auto& disabled = Sphere("disabled", {}, 1);
    disabled.SetEnabled(false);
    Sphere("inactive", {}, 1).gameObject().SetActive(false);
    auto prototype =
        Prototype::Make("template", [](SceneObject& root) { root.AddComponent<SphereCollider>(); });
    SceneObject& clone = scene().Instantiate(prototype->Root());
    // This puts the oldest collider at the end of the hierarchy, so a query that walked the tree
    // would list it last.
    late.transform().SetParent(&clone.transform());

    EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, 0.1f)),
              (Names{"first", "trigger", "mover", "template(Clone)"}))
        << "in creation order, not by hierarchy; the template itself takes no part";

    // Joining again keeps the place of its creation.
    late.SetEnabled(false);
    // "disabled" joins before "first" comes back, so a list kept in joining order would end with
    // "first".
    disabled.SetEnabled(true);
    late.SetEnabled(true);
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, 0.1f)),
              (Names{"first", "trigger", "mover", "disabled", "template(Clone)"}));

    scene().Destroy(late.gameObject());
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, 0.1f)),
              (Names{"trigger", "mover", "disabled", "template(Clone)"}))
        << "a destroyed collider leaves at once";
    // A negative radius finds nothing, even though four colliders contain this point.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere({}, -1)), Names{});
}

TEST_F(QueryTest, QueriesFindWhatAScanOfEveryColliderFindsWhateverMovesOrChanges) {
    // A spread of shapes across many cells, some on children of turning parents, a few far larger
    // than a cell; then rounds of changes, each followed by queries compared with a plain scan.
    std::mt19937 gen(3);
    // The fixed seed makes a failing round repeatable with the same standard library. Draws inside
    // braces run from left to right, which C++ does not promise for plain function arguments.
    auto between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); };
    std::vector<SceneObject*> parents;
    std::vector<Collider*> all;
    for (int i = 0; i < 200; ++i) {
        // Every fourth object becomes a child. The first is number 3, when three parents are
        // already listed, so the modulo never sees an empty list.
        SceneObject* parent = i % 4 == 3 ? parents[static_cast<std::size_t>(i) % parents.size()] : nullptr;
        SceneObject& o =
            scene().CreateObject("c" + std::to_string(i), parent ? &parent->transform() : nullptr);
        if (!parent) parents.push_back(&o);
        o.SetLayer(i % 3);
        o.transform().SetLocalPosition({between(-40, 40), between(-2, 4), between(-40, 40)});
        switch (i % 4) {
            case 0:
                all.push_back(&o.AddComponent<SphereCollider>());
                // Spheres 0, 40, 80, 120 and 160 may get a radius of up to 50, the others at most
                // 3.
                static_cast<SphereCollider*>(all.back())->radius = between(0.1f, i % 40 == 0 ? 50.0f : 3.0f);
                break;
            case 1:
                all.push_back(&o.AddComponent<BoxCollider>());
                static_cast<BoxCollider*>(all.back())->size = Vector3{between(0.1f, 6), 1, between(0.1f, 6)};
                break;
            case 2:
                all.push_back(&o.AddComponent<CharacterController>());
                break;
            default:
                all.push_back(&o.AddComponent<CapsuleCollider>());
                static_cast<CapsuleCollider*>(all.back())->direction = CapsuleDirection::X;
                static_cast<CapsuleCollider*>(all.back())->radius = between(0.5f, 3);
                static_cast<CapsuleCollider*>(all.back())->height = 8.0f;
                break;
        }
        all.back()->isTrigger = i % 5 == 0;
    }
    // The reference answer: each collider's current shape is tested directly, in creation order.
    // Comparing whole lists therefore checks order and duplicates as well as membership.
    auto scan = [&](const Shape& query, int mask) {
        std::vector<Collider*> found;
        for (Collider* c : all)
            if (c->inWorld() && Physics::InLayerMask(c->gameObject().layer(), mask) &&
                Overlaps(query, c->WorldShape()))
                found.push_back(c);
        return found;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int k = 0; k < 10; ++k) {
            // Truncation gives at most 199 here and 49 below, both valid indices, as there are 200
            // colliders and 150 parents.
            Collider& c = *all[static_cast<std::size_t>(between(0, 199.99f))];
            SceneObject& parent = *parents[static_cast<std::size_t>(between(0, 49.99f))];
            // Shape settings change in every third round only, so the other rounds see moves alone.
            const int kind = round % 3 != 0 && (k % 6 == 2 || k % 6 == 3) ? 1 : k % 6;
            // In rounds 1 and 2, for example, the draws for cases 2 and 3 turn into parent moves,
            // so six of the ten changes are case 1.
            switch (kind) {
                case 0:  // a jump far across the level, or a step
                    c.transform().SetPosition({between(-60, 60), between(-2, 4), between(-60, 60)});
                    break;
                case 1:
                    parent.transform().SetRotation(Quaternion::Euler(0, between(0, 360), 0));
                    parent.transform().Translate({between(-10, 10), 0, between(-10, 10)});
                    break;
                case 2:
                    c.center = Vector3{between(-8, 8), 0, between(-8, 8)};
                    break;
                case 3:
                    // Only spheres and boxes are resized; a pick of another shape changes nothing.
                    if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) sphere->radius = between(0.1f, 12);
                    if (auto* box = dynamic_cast<BoxCollider*>(&c))
                        box->size = Vector3{between(0.1f, 12), 1, 2};
                    break;
                case 4:
                    c.SetEnabled(!c.enabled());
                    break;
                default:
                    c.transform().SetParent(round % 2 ? &parent.transform() : nullptr);
                    break;
            }
        }
        // In the other rounds the queries run with no physics step since the changes, so they
        // cannot lean on one to bring shapes up to date.
        if (round % 7 == 0) Step();
        for (int q = 0; q < 20; ++q) {
            const Vector3 at{between(-50, 50), between(-1, 3), between(-50, 50)};
            const int mask = q % 3 ? Physics::AllLayers : 1 << (q % 3);
            const float r = between(0, 10);
            EXPECT_EQ(Physics::OverlapSphere(at, r, mask), scan(Shape::Sphere(at, r), mask));
            const Vector3 half{between(0, 8), 1, between(0, 30)};
            const Quaternion turn = Quaternion::Euler(0, between(0, 360), 0);
            EXPECT_EQ(Physics::OverlapBox(at, half, turn, mask), scan(Shape::Box(at, half, turn), mask));
        }
    }
    // For NaN, and for a radius whose square overflows a float, no fixed answer is set down: the
    // queries only have to agree with the scan.
    EXPECT_EQ(Physics::OverlapSphere({nan, 0, 0}, 1),
              scan(Shape::Sphere({nan, 0, 0}, 1), Physics::AllLayers));
    EXPECT_EQ(Physics::OverlapSphere({}, 1e30f), scan(Shape::Sphere({}, 1e30f), Physics::AllLayers));
}

}  // namespace
