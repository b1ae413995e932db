// The navigation helpers: explicit links built for grids, rows and columns; links past hidden
// controls; a list that scrolls the selected entry into view.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/AutoScroll.h"
#include "game/ui/AutoSetNavIgnorUnactive.h"
#include "game/ui/AutoSetUIGrideNav.h"
#include "tests/ui/UiGameFixture.h"

using namespace uigame;

namespace {

// The numeric value appears in failure traces: 0 up, 1 down, 2 left, 3 right.
enum class Dir { Up, Down, Left, Right };

// A null link gives "", which the tables below use for "no link".
std::string NameOf(const Selectable* s) {
    return s ? s->gameObject().name() : "";
}

Selectable* LinkOf(const Selectable& s, Dir d) {
    switch (d) {
        case Dir::Up:
            return s.navigation.selectOnUp.Get();
        case Dir::Down:
            return s.navigation.selectOnDown.Get();
        case Dir::Left:
            return s.navigation.selectOnLeft.Get();
        case Dir::Right:
            return s.navigation.selectOnRight.Get();
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

class NavigationTest : public UiGameTest {
protected:
    // Buttons by name: the block's children "0".."n-1" and the outside "up", "down", "left", "right".
    std::map<std::string, Button*> buttons;

    // A name used again replaces the earlier entry, so the map leads to the button made last.
    Button& Make(const std::string& name, Transform& parent) {
        SceneObject& o = scene().CreateObject(name, &parent);
        RectTransform::Of(o);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        buttons[name] = &b;
        return b;
    }
};

TEST_F(NavigationTest, GridsRowsAndColumnsLinkTheirShownChildrenAndTheirNeighbours) {
    enum class Kind { Grid3, Row, Column, FlexibleGrid };
    struct Check {
        const char* from;
        Dir dir;
        const char* to;  // "" for no link
    };
    // With 7 children in 3 columns the rows are 0 1 2, 3 4 5 and 6. Going down from 5 finds no
    // child below and lands on the last one, 6, while 6 has nothing to its right and links to
    // itself. Coming back from outside, "down" leads to the first child of the last row (3 of 6
    // children) and "right" to the end of the first row (2). In a plain row the last child links
    // to itself, and "right" gets no link back.
    const struct {
        const char* what;
        Kind kind;
        int children;
        // Hidden children take no cell. With 1 and 3 hidden, the children 0, 2 and 4 fill one row
        // of three, so 0 leads right to 2 and down to the outside button.
        std::vector<int> hidden;
        std::vector<Check> checks;
    } cases[] = {
        {"a column of 5",
         Kind::Column,
         5,
         {},
         {{"4", Dir::Down, "down"},
          {"0", Dir::Up, "up"},
          {"2", Dir::Left, "left"},
          {"2", Dir::Right, "right"},
          {"2", Dir::Down, "3"},
          {"down", Dir::Up, "4"}}},
        {"3 columns of 7",
         Kind::Grid3,
         7,
         {},
         {{"5", Dir::Down, "6"},
          {"6", Dir::Right, "6"},
          {"2", Dir::Right, "right"},
          {"6", Dir::Down, "down"},
          {"4", Dir::Up, "1"},
          {"0", Dir::Left, "left"},
          {"up", Dir::Down, "0"},
          {"right", Dir::Left, "2"}}},
        {"3 columns of 6",
         Kind::Grid3,
         6,
         {},
         {{"down", Dir::Up, "3"}, {"4", Dir::Down, "down"}, {"3", Dir::Up, "0"}}},
        {"a row of 4",
         Kind::Row,
         4,
         {},
         {{"3", Dir::Right, "3"},
          {"right", Dir::Left, ""},
          {"0", Dir::Left, "left"},
          {"2", Dir::Up, "up"},
          {"left", Dir::Right, "0"}}},
        {"3 columns with hidden children",
         Kind::Grid3,
         5,
         {1, 3},
         {{"0", Dir::Right, "2"},
          {"2", Dir::Right, "4"},
          {"4", Dir::Right, "right"},
          {"0", Dir::Down, "down"}}},
        {"a grid without a fixed column count: one column",
         Kind::FlexibleGrid,
         3,
         {},
         {{"0", Dir::Down, "1"}, {"0", Dir::Right, "right"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointers of the previous case belong to a destroyed root, so they must go before new
        // buttons are made.
        buttons.clear();
        SceneObject& root = scene().CreateObject("root", &canvas->transform());
        RectTransform::Of(root);
        for (const char* n : {"up", "down", "left", "right"}) Make(n, root.transform());
        SceneObject& block = scene().CreateObject("block", &root.transform());
        RectTransform::Of(block);
        auto& nav = block.AddComponent<game::AutoSetUIGrideNav>();
        switch (c.kind) {
            case Kind::Grid3:
            case Kind::FlexibleGrid: {
                auto& grid = block.AddComponent<GridLayoutGroup>();
                // Both grid kinds get a count of 3, but the flexible one ignores it and is linked
                // as a single column.
                grid.constraint = c.kind == Kind::Grid3 ? GridLayoutGroup::Constraint::FixedColumnCount
                                                        : GridLayoutGroup::Constraint::Flexible;
                grid.constraintCount = 3;
                // The helper works from whichever of its three layout fields is set, so each case
                // sets exactly one.
                nav.grid = &grid;
                break;
            }
            case Kind::Row:
                nav.horizontalLayout = &block.AddComponent<HorizontalLayoutGroup>();
                break;
            case Kind::Column:
                nav.verticalLayoutGroup = &block.AddComponent<VerticalLayoutGroup>();
                break;
        }
        for (int i = 0; i < c.children; ++i) Make(std::to_string(i), block.transform());
        // Children are hidden before Set, which leaves out those inactive at the time of the call.
        for (int i : c.hidden) buttons[std::to_string(i)]->gameObject().SetActive(false);
        log.Clear();
        nav.Set(buttons["up"], buttons["down"], buttons["left"], buttons["right"]);
        // The unsupported constraint is reported, yet the links are still made, as the checks of
        // that row show.
        EXPECT_EQ(log.Contains(LogLevel::Error, "不支持的constraint"), c.kind == Kind::FlexibleGrid);
        for (const Check& check : c.checks) {
            SCOPED_TRACE(std::string(check.from) + " " + std::to_string(static_cast<int>(check.dir)));
            // Every name in a check must be a button of its case: operator[] would insert a null
            // pointer for an unknown one, and it is dereferenced here.
            const Button& from = *buttons[check.from];
            // The outside buttons are checked too, so Set must also switch them to explicit links.
            EXPECT_EQ(from.navigation.mode, Navigation::Mode::Explicit);
            EXPECT_EQ(NameOf(LinkOf(from, check.dir)), check.to);
        }
        scene().Destroy(root);
    }

    // With no layout field set, the helper logs an error and must leave the button's navigation as
    // it was.
    SceneObject& bare = scene().CreateObject("bare", &canvas->transform());
    Make("0", bare.transform());
    bare.AddComponent<game::AutoSetUIGrideNav>().Set();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "未设置网格类型"));
    EXPECT_EQ(buttons["0"]->navigation.mode, Navigation::Mode::Automatic) << "nothing changed";
}

TEST_F(NavigationTest, LinksToHiddenControlsSkipToTheNextShownOne) {
    SceneObject& list = scene().CreateObject("list", &canvas->transform());
    RectTransform::Of(list);
    for (const char* n : {"A", "B", "C", "D"}) Make(n, list.transform());
    const char* chain[] = {"A", "B", "C", "D"};
    // Each pass joins two neighbours in both directions, so three passes link the four buttons A
    // to D.
    for (int i = 0; i < 3; ++i) {
        buttons[chain[i]]->navigation.mode = Navigation::Mode::Explicit;
        buttons[chain[i]]->navigation.selectOnDown = buttons[chain[i + 1]];
        buttons[chain[i + 1]]->navigation.mode = Navigation::Mode::Explicit;
        buttons[chain[i + 1]]->navigation.selectOnUp = buttons[chain[i]];
    }
    auto& fix = list.AddComponent<game::AutoSetNavIgnorUnactive>();  // the snapshot is taken now
    // With B and C hidden, A's link down passes both and reaches D, and D's link up reaches A.
    // With D hidden as well, A has nothing left below. The last step needs the snapshot: working
    // on from the previous result, A would have no link to follow back to B.
    const struct {
        std::vector<const char*> hidden;
        const char* aDown;
        const char* dUp;
    } steps[] = {
        {{"B", "C"}, "D", "A"},
        {{"B", "C", "D"}, "", ""},
        {{"C"}, "B", "B"},  // from the snapshot again: B is shown
    };
    for (const auto& step : steps) {
        // All buttons are shown again first, so the steps do not add up.
        for (const char* n : chain) buttons[n]->gameObject().SetActive(true);
        for (const char* n : step.hidden) buttons[n]->gameObject().SetActive(false);
        fix.Set();
        EXPECT_EQ(NameOf(buttons["A"]->navigation.selectOnDown.Get()), step.aDown);
        // An empty aDown marks the step in which D itself is hidden, so D's link up is not
        // compared there.
        if (std::string(step.aDown) != "") {
            EXPECT_EQ(NameOf(buttons["D"]->navigation.selectOnUp.Get()), step.dUp);
        }
    }
}

TEST_F(NavigationTest, TheSelectedEntryScrollsIntoViewByItsOverlap) {
    UnscaledRoot();
    RegisterPanel("List", [](TestPanel& panel, SceneObject& content) {
        panel.isTopPanel = true;
        RectTransform& view = Child(content, "view", {}, {400, 400});
        auto& scroll = view.gameObject().AddComponent<ScrollRect>();
        RectTransform& items = Child(view.gameObject(), "items", {}, {400, 1200});
        scroll.content = &items;
        view.gameObject().AddComponent<game::AutoScroll>().spacing = 10;
        ChildWidget<Button>(items.gameObject(), "low", {0, -230});
        ChildWidget<Button>(items.gameObject(), "high", {0, 230});
        ChildWidget<Button>(items.gameObject(), "inside", {0, 0});
    });
    TestPanel& panel = Open("List");
    Frame();
    Transform& items = *panel.transform().Find("content/view/items");
    // The view spans 340 .. 740 on the screen; "low" spans 260 .. 360: up by the overlap and the spacing.
    float y = items.localPosition().y;
    manager->SelectObj(&Find(panel, "content/view/items/low"), &panel);
    Frame();
    EXPECT_FLOAT_EQ(items.localPosition().y - y, 90);
    y = items.localPosition().y;
    manager->SelectObj(&Find(panel, "content/view/items/inside"), &panel);
    Frame();
    EXPECT_FLOAT_EQ(items.localPosition().y, y) << "an entry in view does not move the list";
    // "high" now spans 720 + 90 .. 820 + 90 against the top edge at 740: down by exactly the overlap.
    manager->SelectObj(&Find(panel, "content/view/items/high"), &panel);
    Frame();
    EXPECT_FLOAT_EQ(items.localPosition().y - y, 740 - 910);
    auto& scroll = Find<ScrollRect>(panel, "content/view");
    EXPECT_TRUE(scroll.vertical);
    EXPECT_FALSE(scroll.horizontal);
}

}  // namespace
