#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;

namespace {

// Adds one helper that turns a child's local rectangle into its parent's coordinates.
class LayoutTest : public UiTest {
protected:
    // The child's rectangle in its parent's space: lower-left corner and size.
    static UIRect Placed(const RectTransform& child) {
        // `rect()` is measured from the child's pivot and the local position is where that pivot
        // sits in the parent, so their sum is the lower-left corner whatever the pivot. Scale and
        // rotation are not taken into account.
        const UIRect r = child.rect();
        const Vector3 p = child.transform().localPosition();
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }
};

TEST(TextMeasureTest, FixedWidthsLinesAndWrapping) {
    struct Case {
        const char* text;
        float fontSize, wrap;
        float width, height;
    };
    // A narrow character is half the font size wide, a wide one the full size, and a line is 1.2
    // times the size high. At size 20, "abcd" is 4 * 10 = 40 by 24. A wrap of 0 means no wrapping;
    // empty text has no height, and a carriage return adds no width.
    const Case cases[] = {
        {"abcd", 20, 0, 40, 24},
        {"你好", 20, 0, 40, 24},
        {"a你b", 10, 0, 20, 12},
        {"ab\nabcd\r", 10, 0, 20, 24},
        {"", 10, 0, 0, 0},
        {"abcdefgh", 10, 20, 40, 24},  // four to a line
        {"abcd", 10, 20, 20, 12},      // fits exactly
        {"你好吗", 10, 25, 30, 24},    // two, then one
        {"你", 40, 10, 40, 48},        // wider than the room: a line of its own
        {"\xff", 10, 0, 10, 12},       // a byte that is not UTF-8 measures as one wide code point
        {"\xC0\xAF", 10, 0, 20, 12},   // an overlong form: two such bytes
        {"\xE4\xBD", 10, 0, 20, 12},   // a sequence cut short
        {"\xF0\x9F\x98\x80"
         "a",
         10, 0, 15, 12},  // four bytes, one code point
    };
    for (const Case& c : cases) {
        // Width ignores wrapping and gives the longest line between newlines; only the height
        // depends on the wrap width.
        EXPECT_FLOAT_EQ(TextMeasure::Width(c.text, c.fontSize), c.width) << c.text;
        EXPECT_FLOAT_EQ(TextMeasure::Height(c.text, c.fontSize, c.wrap), c.height)
            << c.text << " wrapped at " << c.wrap;
    }
}

TEST_F(LayoutTest, VerticalGroupPlacesActiveChildrenWithPaddingSpacingAndAlignment) {
    RectTransform& list = Rect("list", {}, {300, 500});
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the inner room of 280 by 460 shows.
    group.padding = {10, 10, 20, 20};
    group.spacing = 5;
    RectTransform& a = Rect("a", {}, {100, 50}, &list.transform());
    RectTransform& b = Rect("b", {}, {200, 60}, &list.transform());
    Rect("hidden", {}, {100, 100}, &list.transform()).gameObject().SetActive(false);
    RectTransform& c = Rect("c", {}, {80, 40}, &list.transform());

    struct Case {
        TextAnchor alignment;
        float aX, aTop;  // a's left edge and top edge in the list's space (centre 0, top 250)
        float cX;
    };
    // Inner room: x -140..140, y 230..-230; the block is 50 + 5 + 60 + 5 + 40 = 160 high.
    for (const Case k :
         {Case{TextAnchor::UpperLeft, -140, 230, -140}, Case{TextAnchor::MiddleCenter, -50, 80, -40},
          Case{TextAnchor::LowerRight, 40, -70, 60}}) {
        group.childAlignment = k.alignment;
        LayoutRebuilder::ForceRebuildLayoutImmediate(list);
        const int which = static_cast<int>(k.alignment);
        EXPECT_FLOAT_EQ(Placed(a).x, k.aX) << which;
        EXPECT_FLOAT_EQ(Placed(a).yMax(), k.aTop) << which;
        // b's top is a's height of 50 plus one spacing of 5 below a's; c's adds 60 and another 5,
        // making 120.
        EXPECT_FLOAT_EQ(Placed(b).yMax(), k.aTop - 55) << which;
        EXPECT_FLOAT_EQ(Placed(c).yMax(), k.aTop - 120) << which << ": the inactive child takes no room";
        EXPECT_FLOAT_EQ(Placed(c).x, k.cX) << which;
        EXPECT_EQ(b.size(), (Vector2{200, 60})) << "uncontrolled sizes are kept";
    }
    // The hidden child would have added 105 to the height if it counted. The width is that of the
    // widest child, b, plus padding.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(list), 20 + 160 + 20);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(list), 10 + 200 + 10);
}

TEST_F(LayoutTest, ControlledChildrenTakePreferredSizesAndShareTheRoom) {
    RectTransform& row = Rect("row", {}, {400, 100});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.childControlWidth = group.childControlHeight = true;
    // Only widths stop expanding. Heights are still controlled and expanded, so the labels fill
    // the row's 100.
    group.childForceExpandWidth = false;
    group.spacing = 10;
    Text* texts[2];
    for (int i = 0; i < 2; ++i) {
        RectTransform& rt = Rect("label" + std::to_string(i), {}, {1, 1}, &row.transform());
        texts[i] = &rt.gameObject().AddComponent<Text>();
        texts[i]->fontSize = 20;
    }
    texts[0]->text = "abcd";  // 40 wide
    texts[1]->text = "你好";  // 40 wide
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    const auto& l0 = *texts[0]->GetComponent<RectTransform>();
    const auto& l1 = *texts[1]->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(Placed(l0).width, 40);
    EXPECT_FLOAT_EQ(Placed(l1).x, -200 + 40 + 10);
    EXPECT_FLOAT_EQ(Placed(l0).height, 100) << "stretched across the row";

    // Preferred widths and spacing use 40 + 10 + 40 = 90 of 400. The 310 left is split evenly, so
    // each label gets 40 + 155 = 195 and the second ends at the right edge.
    group.childForceExpandWidth = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_FLOAT_EQ(Placed(l0).width, 195) << "the room left is shared";
    EXPECT_FLOAT_EQ(Placed(l1).xMax(), 200);
}

TEST_F(LayoutTest, GridFillsRowsFromTheUpperLeftAndAFitterTakesItsHeight) {
    RectTransform& content = Rect("content", {}, {350, 10});
    // With the pivot at the top, the fitter's change of height moves the bottom edge and leaves
    // the top at y 0, which the expected cell positions rely on.
    content.SetPivot({0.5f, 1});
    auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(&Rect("cell" + std::to_string(i), {}, {1, 1}, &content.transform()));

    Frame();  // the frame step lays the canvas out
    // Seven cells in three columns make three rows with two gaps between them.
    EXPECT_FLOAT_EQ(content.size().y, 3 * 100 + 2 * 10);
    // Top of the content is at y 0 of its own space (pivot at the top).
    EXPECT_EQ(Placed(*cells[0]), (UIRect{-175, -100, 100, 100}));
    // Index 5 is row 1, column 2: two steps of 110 to the right, and a lower edge at -(110 + 100)
    // = -210.
    EXPECT_EQ(Placed(*cells[5]), (UIRect{-175 + 220, -210, 100, 100}));
    EXPECT_EQ(Placed(*cells[6]), (UIRect{-175, -320, 100, 100})) << "the last row starts at the left";

    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        float width;
        int columns;
    };
    // A flexible grid fits as many columns as floor((width + 10) / 110), but at least one. Four
    // columns need 4 * 100 + 3 * 10 = 430, so 429 still gives three. Two fixed rows for seven
    // cells need four columns, rounding 3.5 up.
    for (const Case c : {Case{GridLayoutGroup::Constraint::Flexible, 0, 350, 3},
                         Case{GridLayoutGroup::Constraint::Flexible, 0, 429, 3},
                         Case{GridLayoutGroup::Constraint::Flexible, 0, 430, 4},
                         Case{GridLayoutGroup::Constraint::Flexible, 0, 50, 1},
                         Case{GridLayoutGroup::Constraint::FixedRowCount, 2, 350, 4}}) {
        grid.constraint = c.constraint;
        grid.constraintCount = c.count;
        content.SetSizeDelta({c.width, content.sizeDelta().y});
        // Asked straight after the resize: the count follows the current width and needs no layout
        // pass.
        EXPECT_EQ(grid.ColumnCount(7), c.columns) << static_cast<int>(c.constraint) << " at " << c.width;
    }
}

TEST_F(LayoutTest, TextFitterGrowsAndWrapsAtAFixedWidth) {
    RectTransform& tip = Rect("tip", {}, {10, 10});
    auto& text = tip.gameObject().AddComponent<Text>();
    text.fontSize = 20;
    text.text = std::string(65, 'x');  // 650 wide
    auto& fitter = tip.gameObject().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(tip);
    // The rectangle began only 10 wide, so a height of one line shows that the width is fitted
    // before the text is measured for height.
    EXPECT_EQ(tip.size(), (Vector2{650, 24}));

    // An unconstrained axis keeps the width set by code. At 500 a line holds 50 characters of 10,
    // so 65 need two lines of 24.
    fitter.horizontalFit = ContentSizeFitter::FitMode::Unconstrained;
    tip.SetSizeDelta({500, 10});
    LayoutRebuilder::ForceRebuildLayoutImmediate(tip);
    EXPECT_EQ(tip.size(), (Vector2{500, 48})) << "wrapped to two lines at 500";
}

TEST_F(LayoutTest, AChildMovedByCodeKeepsItsPlaceUntilTheLayoutChanges) {
    RectTransform& list = Rect("list", {}, {300, 300});
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    RectTransform& a = Rect("a", {}, {100, 50}, &list.transform());
    Rect("b", {}, {100, 50}, &list.transform());
    Frame();
    const Vector2 laidOut = a.anchoredPosition();

    // Moving a child does not mark the layout as changed, so the next frame leaves it where it was
    // put. Tweens on laid-out children depend on this.
    a.SetAnchoredPosition(laidOut + Vector2{-80, 0});  // as a slide-in tween does
    Frame();
    EXPECT_EQ(a.anchoredPosition(), laidOut + Vector2(-80, 0));

    // The new spacing shifts b only. a comes first, so its place in the new layout equals the old
    // one and can be compared with `laidOut`.
    group.spacing = 4;
    Frame();
    EXPECT_EQ(a.anchoredPosition(), laidOut) << "a change of the layout places it anew";
    Rect("c", {}, {100, 50}, &list.transform());
    // Displaced again after c is added but before the frame runs, so returning to `laidOut` must
    // come from the layout that the new child caused.
    a.SetAnchoredPosition({0, 0});
    Frame();
    EXPECT_EQ(a.anchoredPosition(), laidOut) << "so does a new child";
}

// A fitter that counts the layout passes that reach it.
class CountingFitter : public ContentSizeFitter {
public:
    int passes = 0;
    void SetLayoutHorizontal() override {
        ++passes;
        ContentSizeFitter::SetLayoutHorizontal();
    }
};

TEST_F(LayoutTest, AChangeIsLaidOutOnTheNextFrameAndNothingElseIs) {
    RectTransform& list = Rect("list", {}, {300, 10});
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group.childControlHeight = true;
    group.childForceExpandHeight = false;
    auto& fitter = list.gameObject().AddComponent<CountingFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform& a = Rect("a", {}, {100, 50}, &list.transform());
    RectTransform& b = Rect("b", {}, {100, 20}, &list.transform());
    auto& label = b.gameObject().AddComponent<Text>();
    label.fontSize = 10;
    label.enableWordWrapping = false;
    label.text = "x";  // 12 high
    Frame();
    ASSERT_FLOAT_EQ(list.size().y, 62);

    struct Case {
        const char* change;
        std::function<void()> make;
        float height;  // of the list after it; 0: not laid out
    };
    RectTransform* added = nullptr;
    const Case cases[] = {
        {"a size",
         [&] {
             a.SetSizeDelta({100, 70});
         },
         82},
        {"a text", [&] { label.text = "x\ny"; }, 94},
        {"a font size", [&] { label.fontSize = 5; }, 82},
        {"a text disabled", [&] { label.SetEnabled(false); }, 82},  // its rectangle's 12
        {"a text enabled", [&] { label.SetEnabled(true); }, 82},
        {"a child added",
         [&] {
             added = &Rect("c", {}, {100, 30}, &list.transform());
         },
         112},
        {"a child deactivated", [&] { added->gameObject().SetActive(false); }, 82},
        {"a child activated", [&] { added->gameObject().SetActive(true); }, 112},
        {"a child removed", [&] { scene().Destroy(added->gameObject()); }, 82},
        {"a setting of the group", [&] { group.spacing = 5; }, 87},
        {"the group disabled", [&] { group.SetEnabled(false); }, 87},  // the list's own size
        {"the group enabled", [&] { group.SetEnabled(true); }, 87},
        {"a child moved by code",
         [&] {
             a.SetAnchoredPosition({40, 40});
         },
         0},
        {"a child scaled",
         [&] {
             a.transform().SetLocalScale({2, 2, 1});
         },
         0},
        {"a colour", [&] { label.color = Color::Black(); }, 0},
    };
    for (const Case& c : cases) {
        const int before = fitter.passes;
        c.make();
        Frame();
        if (c.height > 0) {
            EXPECT_EQ(fitter.passes, before + 1) << c.change << " is laid out on the next frame";
            EXPECT_FLOAT_EQ(list.size().y, c.height) << c.change;
        } else {
            EXPECT_EQ(fitter.passes, before) << c.change << " lays nothing out";
        }
        const int after = fitter.passes;
        Frame();
        EXPECT_EQ(fitter.passes, after) << "an idle frame after " << c.change << " lays nothing out";
    }
}

}  // namespace
