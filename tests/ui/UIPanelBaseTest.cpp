// The panel base: the show and close animations on real time, reopening during a close, the focus
// stack and the focus step that keeps the selection inside the panel.
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "tests/ui/UiGameFixture.h"

using namespace uigame;

namespace {

using Type = UIPanelBase::ShowTweenType;

// Opens animated focus panels through the manager, then checks their position, scale and colour at
// chosen moments of the show and the close.
class UIPanelBaseTest : public UiGameTest {
protected:
    // Type and destroy flag are captured by value for the builder. Passing false for destroy keeps
    // a closed panel alive, so its state can still be examined.
    TestPanel& RegisterAnimated(const std::string& name, Type type, bool destroy = true) {
        return RegisterPanel(name, [type, destroy](TestPanel& panel, SceneObject& content) {
            panel.animate = true;
            panel.tween = type;
            panel.destroyOnClose = destroy;
            panel.isTopPanel = true;
            panel.defaultSelected = &ChildWidget<Button>(content, "ok");
        });
    }
    static float ContentY(TestPanel& p) { return p.contentForTween->anchoredPosition().y; }
};

TEST_F(UIPanelBaseTest, AnimationsRunToTheirEndOnRealTimeWhileTheGameIsPaused) {
    const struct {
        // The two moves start one 1080 height above or below the resting place. CenterScale does
        // not move, so its offset is 0 throughout and scale and alpha are checked instead.
        Type type;
        float inTime, outTime;
        float shownFrom;  // the content's y offset at the start of the show
    } cases[] = {
        {Type::UpDownMove, 0.3f, 0.2f, 1080},
        {Type::DownUpMove, 0.3f, 0.2f, -1080},
        {Type::CenterScale, 0.2f, 0.1f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const std::string name = "Panel" + std::to_string(static_cast<int>(c.type));
        RegisterAnimated(name, c.type);
        // Paused before the panel opens, so the whole show and close run at time scale 0; the
        // assertion makes sure that this is really so.
        gm->ChangeGameState(game::GameState::Pause);
        ASSERT_EQ(Time::timeScale(), 0);
        TestPanel& panel = Open(name);
        EXPECT_TRUE(panel.isAniming);
        // The starting offset is already in place when Open returns, so the content does not first
        // appear at rest.
        EXPECT_FLOAT_EQ(ContentY(panel), c.shownFrom);
        if (c.type == Type::CenterScale) {
            EXPECT_FLOAT_EQ(panel.contentForTween->transform().localScale().x, 0.85f);
            EXPECT_FLOAT_EQ(panel.canvasGroupForTween->alpha(), 0);
        } else {
            // The moves fade the background in from clear black, while CenterScale fades the
            // canvas group and leaves the background's colour alone.
            EXPECT_EQ(panel.backGroundForTween->color, (Color{0, 0, 0, 0}));
        }
        Seconds(c.inTime);
        EXPECT_FALSE(panel.isAniming);
        EXPECT_FLOAT_EQ(ContentY(panel), 0);
        EXPECT_FLOAT_EQ(panel.contentForTween->transform().localScale().x, 1);
        EXPECT_FLOAT_EQ(panel.canvasGroupForTween->alpha(), 1);
        if (c.type != Type::CenterScale)
            EXPECT_EQ(panel.backGroundForTween->color, (Color{0, 0, 0, 0.5f}))
                << "black at the template's alpha";
        else
            EXPECT_EQ(panel.backGroundForTween->color, (Color{0.2f, 0.4f, 0.6f, 0.5f})) << "untouched";

        const Handle<TestPanel> live(&panel);
        panel.Close();
        EXPECT_TRUE(panel.isAniming);
        // Stops two steps of 1/64 s before the end: for a move, 0.2 - 0.03125 = 0.16875 s. The
        // panel must still be open here, and gone after the two frames that follow.
        Seconds(c.outTime - 2 / 64.0f);
        ASSERT_TRUE(live);
        EXPECT_TRUE(panel.IsOpen()) << "still closing";
        if (c.type != Type::CenterScale) {
            EXPECT_NE(ContentY(panel), 0);
        }
        Frames(2);
        EXPECT_FALSE(live) << "closed and destroyed";
        EXPECT_EQ(manager->GetUIPanel<TestPanel>(name), nullptr);
        // Play is resumed so that each case makes the change into pause anew.
        gm->ChangeGameState(game::GameState::Gaming);
    }
}

TEST_F(UIPanelBaseTest, ShowingAgainDuringTheCloseAnimationKeepsThePanelOpen) {
    for (Type type : {Type::UpDownMove, Type::DownUpMove, Type::CenterScale}) {
        SCOPED_TRACE(static_cast<int>(type));
        const std::string name = "Panel" + std::to_string(static_cast<int>(type));
        RegisterAnimated(name, type);
        TestPanel& panel = Open(name);
        // Half a second outlasts the longest show, 0.3 s, so the close starts from a panel at
        // rest.
        Seconds(0.5f);
        panel.Close();
        // Three frames of 1/64 s are about 0.047 s, less than the shortest close of 0.1 s, so the
        // new request arrives in the middle of the animation for each type.
        Frames(3);
        manager->ShowUIPanel(name);
        // A full second is far longer than any close, so a close that had not been cancelled would
        // have destroyed the panel by now.
        Seconds(1);
        EXPECT_TRUE(panel.IsAlive());
        EXPECT_TRUE(panel.IsOpen());
        EXPECT_FALSE(panel.isAniming);
        EXPECT_FLOAT_EQ(ContentY(panel), 0);
        // Showing the panel again must not add a second entry to the focus stack.
        EXPECT_EQ(manager->selectablePanelStack.size(), 1u);
        // Closes at once, without the animation, so the next type starts with an empty stack.
        panel.RealClose(true);
    }
}

TEST_F(UIPanelBaseTest, AFocusPanelIsOnTheStackOnceAndClosingLeavesAForeignSelectionAlone) {
    RegisterAnimated("A", Type::CenterScale, false);
    RegisterAnimated("B", Type::CenterScale, false);
    TestPanel& a = Open("A");
    TestPanel& b = Open("B");
    // "A" lies under "B" at this point. Showing it again moves its entry to the top instead of
    // adding another, so the size stays 2.
    manager->ShowUIPanel("A");
    ASSERT_EQ(manager->selectablePanelStack.size(), 2u);
    EXPECT_EQ(manager->selectablePanelStack.back().Get(), &a);
    EXPECT_EQ(manager->currentSelectablePanel.Get(), &a);
    EXPECT_EQ(&a.transform(), canvas->transform().Children().back()) << "drawn above its siblings";
    Frame();
    ASSERT_EQ(Selected(), &Find(a, "content/ok").gameObject());

    // B's own control is not the last selected one: B's close gives nothing up.
    b.currentSelectableObject = &Find(b, "content/ok");
    // The qualified call skips the override and runs only the base's part of the close, which
    // handles focus and selection but does not hide the panel.
    b.UIPanelBase::Close();
    EXPECT_EQ(Selected(), &Find(a, "content/ok").gameObject());
    a.UIPanelBase::Close();
    EXPECT_EQ(Selected(), nullptr);
    // "A" owned the selected control, so its close clears both the selection and the panel's own
    // record of it.
    EXPECT_EQ(a.currentSelectableObject.Get(), nullptr);
    EXPECT_TRUE(a.IsOpen()) << "the base close leaves the panel shown";
}

TEST_F(UIPanelBaseTest, TheFocusStepKeepsTheSelectionInsideThePanel) {
    // "Other" is not made a focus panel, so "Menu" is the one whose focus step decides about the
    // selection.
    RegisterPanel("Other", [](TestPanel&, SceneObject& content) {
        ChildWidget<Button>(content, "foreign", {0, -400});
    });
    RegisterPanel("Menu", [](TestPanel& panel, SceneObject& content) {
        panel.isTopPanel = true;
        panel.defaultSelected = &ChildWidget<Button>(content, "first", {-200, 0});
        ChildWidget<Button>(content, "second", {200, 0});
    });
    TestPanel& other = Open("Other");
    TestPanel& menu = Open("Menu");
    Frame();
    auto& second = Find(menu, "content/second");
    TapOn(second);
    EXPECT_EQ(menu.currentSelectableObject.Get(), &second) << "a control of the panel becomes its own";

    // Selecting a control of another panel: back on the panel's control at its next step.
    events->SetSelectedGameObject(&Find(other, "content/foreign").gameObject());
    Frame();
    EXPECT_EQ(Selected(), &second.gameObject());

    // Nothing selected (a press on empty space): restored, unless the panel lets it go.
    for (bool cantUnSelect : {true, false}) {
        SCOPED_TRACE(cantUnSelect);
        menu.cantUnSelect = cantUnSelect;
        // The point is in the corner, away from the buttons, so the tap clears the selection. Two
        // frames leave time for the tap and then for a focus step that could restore it.
        feed->Tap({5, 5});
        Frame();
        Frame();
        EXPECT_EQ(Selected(), cantUnSelect ? &second.gameObject() : nullptr);
    }
}

}  // namespace
