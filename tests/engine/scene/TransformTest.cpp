/*
 * Checks that world poses are worked out through the parent chain, and that the hierarchy keeps
 * its order and refuses loops.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

class TransformTest : public EngineTest {};

// Compares within a small tolerance, because rotations leave rounding errors that an exact
// comparison would reject.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
    Scene& s = LoadScene();
    Transform& parent = s.CreateObject("p").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = s.CreateObject("c", &parent).transform();
    child.SetLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about y to (2, 0,
    // 0), and added to the parent's (10, 0, 0).
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.right(), {0, 0, -1});

    // Re-parenting keeps the world pose by default.
    child.SetParent(nullptr);
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    child.SetParent(&parent, true);
    ExpectNear(child.localPosition(), {0, 0, 1});
}

TEST_F(TransformTest, SiblingOrderAndCycleGuard) {
    Scene& s = LoadScene();
    Transform& root = s.CreateObject("root").transform();
    Transform& a = s.CreateObject("a", &root).transform();
    Transform& b = s.CreateObject("b", &root).transform();
    b.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    // Would close the loop root, a, root. The call is refused with a logged error and leaves root
    // without a parent.
    root.SetParent(&a);
    EXPECT_EQ(root.Parent(), nullptr) << "a transform cannot go under its own descendant";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

}  // namespace
