/*
 * Checks how RectTransform derives sizes and positions, and how canvas scale and group settings
 * flow down a tree. Objects come from the fixture's Rect, which puts them under the canvas unless
 * a parent is given; the tests then change anchors, offsets, parents or scale and read the results
 * back. World coordinates are screen pixels from the lower left, so expected positions are sums
 * from the screen centre, 960, 540 at the fixture's resolution. The getters are read straight
 * after the setters with no frame run in between, so a layout that waited for the next frame would
 * fail here.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;

namespace {

// The tolerance absorbs float rounding in the layout sums; `what` tells which case or step failed.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

class RectTransformTest : public UiTest {};

// Size is the anchor span times the parent's size, plus sizeDelta; offsetMin is the anchored
// position less pivot times sizeDelta, and offsetMax is offsetMin plus sizeDelta. For "top left"
// the anchor lies at -200, 100 from the parent's centre, so the local position is -195, 95, and
// offsetMin is 5 - 0 * 50, -5 - 1 * 50 = 5, -55.
TEST_F(RectTransformTest, RectFollowsAnchorsPivotAndParent) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vector2 size, local, offsetMin, offsetMax;
    };
    // The parent is 400 x 200 with its pivot at its centre.
    const Case cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {100, 50},
         {100, 50},
         {10, 20},
         {-40, -5},
         {60, 45}},
        {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {380, 190}, {0, 0}, {10, 5}, {-10, -5}},
        {"top left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}, {50, 50}, {-195, 95}, {5, -55}, {55, -5}},
        {"right edge", {1, 0}, {1, 1}, {1, .5f}, {0, 0}, {30, 0}, {30, 200}, {200, 0}, {-30, 0}, {0, 0}},
    };
    RectTransform& parent = Rect("parent", {}, {400, 200});
    for (const Case& c : cases) {
        RectTransform& rt = Rect(c.name, {}, {}, &parent.transform());
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchored);
        ExpectNear(rt.size(), c.size, std::string(c.name) + " size");
        const Vector3 local = rt.transform().localPosition();
        ExpectNear({local.x, local.y}, c.local, std::string(c.name) + " local position");
        ExpectNear(rt.offsetMin(), c.offsetMin, std::string(c.name) + " offsetMin");
        ExpectNear(rt.offsetMax(), c.offsetMax, std::string(c.name) + " offsetMax");
    }
}

TEST_F(RectTransformTest, OffsetsWidenAStretchedRootAndEdgeAnchoredChildrenFollow) {
    Screen::SetResolution(1600, 1200, false);
    RectTransform& root = Rect("root");
    root.SetAnchors({0, 0}, {1, 1});
    // Rect gives a sizeDelta of 100 x 100, which stretched anchors would add to the parent's size;
    // zero makes the root exactly as large as the screen.
    root.SetSizeDelta({});
    ASSERT_EQ(root.size(), (Vector2{1600, 1200}));
    RectTransform& corner = Rect("corner", {-10, -10}, {20, 20}, &root.transform());
    corner.SetAnchors({1, 1}, {1, 1});

    // The width a 16:9 screen 1200 high would have is 2133.33, so d is -533.33. The right edge
    // moves out by 266.67 and the left edge by the same amount, which keeps the centre at 800.
    const float d = 1600 - 1200 * 16.0f / 9.0f;
    root.SetOffsetMax({-d / 2, 0});
    root.SetOffsetMin({d / 2, 0});
    EXPECT_NEAR(root.size().x, 2133.333f, 1e-2);
    EXPECT_FLOAT_EQ(root.size().y, 1200);
    const Vector3 rootCenter = root.WorldCenter();
    ExpectNear({rootCenter.x, rootCenter.y}, {800, 600}, "the root stays centred");
    // The root's right edge is now at 800 + 1066.67 = 1866.67, and the child's centre stays 10 to
    // the left of it and 10 below the top.
    const Vector3 cornerCenter = corner.WorldCenter();
    ExpectNear({cornerCenter.x, cornerCenter.y}, {800 + 2133.333f / 2 - 10, 1200 - 10},
               "a child anchored to the root's corner moves with it");
    ExpectNear(corner.anchoredPosition(), {-10, -10}, "and keeps its anchored position");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& a = Rect("a", {-300, 0}, {200, 200});
    RectTransform& b = Rect("b", {300, 0}, {200, 200});
    RectTransform& item = Rect("item", {10, 20}, {50, 50}, &a.transform());

    // As a tween of the local position does.
    item.transform().SetLocalPosition({0, -40, 0});
    ExpectNear(item.anchoredPosition(), {0, -40}, "a local move");

    // The item stands at 660 on screen and b's centre at 1260, so keeping its place gives -600
    // from the new parent.
    item.transform().SetParent(&b.transform(), true);
    ExpectNear(item.anchoredPosition(), {-600, -40}, "re-parented, keeping its place on screen");
    const Vector3 world = item.WorldCenter();
    ExpectNear({world.x, world.y}, {960 - 300, 540 - 40}, "on screen");

    // b's anchored position stays put while its pivot goes to the lower left corner, so its
    // rectangle shifts by half its size, 100 each way. The item is anchored to the rectangle's
    // centre, not to the pivot, and shifts along.
    b.SetPivot({0, 0});
    ExpectNear(item.anchoredPosition(), {-600, -40}, "a change of the parent keeps the anchored position");
    const Vector3 moved = item.transform().position();
    ExpectNear({moved.x, moved.y}, {960 - 300 + 100, 540 - 40 + 100},
               "so the item moves with the parent's rectangle");
}

TEST_F(RectTransformTest, CanvasUnitsAreScreenPixelsOverTheScaleFactor) {
    RectTransform& full = Rect("full");
    full.SetAnchors({0, 0}, {1, 1});
    full.SetSizeDelta({});
    RectTransform& half = Rect("half", {0, 0}, {100, 100}, &full.transform());
    half.transform().SetLocalScale({0.5f, 0.5f, 1});

    struct Case {
        int width, height;
        float scale;
        Vector2 canvasSize;
    };
    for (const Case c : {Case{1920, 1080, 1, {1920, 1080}}, Case{1920, 1080, 2, {960, 540}},
                         Case{2400, 1080, 1, {2400, 1080}}}) {
        Screen::SetResolution(c.width, c.height, false);
        canvas->SetScaleFactor(c.scale);
        const std::string what =
            std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.scale);
        // At scale 2 a 1920 x 1080 screen is 960 x 540 units, yet the corners below still land on
        // the screen's pixel corners.
        ExpectNear(full.size(), c.canvasSize, what);
        const auto corners = full.GetWorldCorners();
        ExpectNear({corners[0].x, corners[0].y}, {0, 0}, what + ": lower left in pixels");
        ExpectNear({corners[2].x, corners[2].y}, {static_cast<float>(c.width), static_cast<float>(c.height)},
                   what + ": upper right in pixels");
        const auto small = half.GetWorldCorners();
        // 100 units times the local scale of 0.5 gives 50, which the canvas scale then multiplies.
        EXPECT_NEAR(small[2].x - small[0].x, 50 * c.scale, 1e-3) << what << ": local scale counts";
    }
    // A factor of 0 cannot divide pixels into units. The call logs an error and the factor reads
    // 1, which is also what the last case had set.
    canvas->SetScaleFactor(0);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scale must be above 0"));
}

TEST_F(RectTransformTest, CanvasGroupsCombineDownTheTree) {
    RectTransform& outer = Rect("outer");
    RectTransform& inner = Rect("inner", {}, {}, &outer.transform());
    RectTransform& leaf = Rect("leaf", {}, {}, &inner.transform());
    auto& og = outer.gameObject().AddComponent<CanvasGroup>();
    auto& ig = inner.gameObject().AddComponent<CanvasGroup>();
    og.SetAlpha(0.5f);
    ig.SetAlpha(0.5f);
    og.interactable = false;
    og.blocksRaycasts = false;
    // The leaf has no group of its own, so the answers come from its ancestors: alphas multiply to
    // 0.25, and one group that refuses is enough for the other two.
    const SceneObject& o = leaf.gameObject();
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(o), 0.25f);
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(o));
    EXPECT_FALSE(CanvasGroup::GroupsBlockRaycasts(o));

    ig.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(o), 0.5f) << "the inner group stops the walk";
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(o));
    EXPECT_TRUE(CanvasGroup::GroupsBlockRaycasts(o));

    // The flag goes back first, so that only the disabled outer group can explain the 0.5.
    ig.ignoreParentGroups = false;
    og.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(o), 0.5f) << "a disabled group counts for nothing";
    ig.SetAlpha(7);
    EXPECT_FLOAT_EQ(ig.alpha(), 1);
}

}  // namespace
