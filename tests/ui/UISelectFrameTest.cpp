// The selection frame: its size and corners on the control, the glide within a panel and the jump
// between panels, its visibility by device, and its life across destroyed panels and cloned controls.
#include <gtest/gtest.h>

#include "tests/ui/UiGameFixture.h"

using namespace uigame;

namespace {

using Device = UIManager::InputDeviceType;

class UISelectFrameTest : public UiGameTest {
protected:
    void SetUp() override {
        UiGameTest::SetUp();
        RegisterPanel("A", [](TestPanel&, SceneObject& content) {
            ChildWidget<Button>(content, "left", {-300, 0}, {100, 100});
            ChildWidget<Button>(content, "right", {300, 0}, {600, 600});
            ChildWidget<Button>(content, "wide", {0, -200}, {1200, 900});
        });
        RegisterPanel("B", [](TestPanel&, SceneObject& content) {
            ChildWidget<Button>(content, "only", {0, 250});
        });
        a = &Open("A");
        b = &Open("B");
    }
    void Select(UIPanelBase& panel, const std::string& control) {
        manager->SelectObj(&Find(panel, "content/" + control), &panel);
    }
    game::UISelectFrame& frame() { return *manager->selectFrame; }
    bool Shown() { return frame().render->activeSelf(); }
    bool SelectSounds() const { return gm->usefulAssets.buttonSelect.isPlaying; }
    static Vector2 WorldXY(const Transform& t) { return {t.position().x, t.position().y}; }
    static bool Near(Vector2 p, Vector2 q) { return (p - q).Magnitude() < 1e-3f; }

    TestPanel* a = nullptr;
    TestPanel* b = nullptr;
};

TEST_F(UISelectFrameTest, TheFrameTakesTheControlsSizeAndScalesItsCornersFromOneToThree) {
    const struct {
        const char* control;
        float w, h, corner;
    } cases[] = {{"right", 600, 600, 2}, {"left", 100, 100, 1}, {"wide", 1200, 900, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        manager->SelectObj(nullptr, nullptr);  // a jump: the sizes are there at once
        Select(*a, c.control);
        EXPECT_EQ(frame().transform().Parent(), &Find(*a, std::string("content/") + c.control).transform());
        EXPECT_EQ(frame().trans->sizeDelta(), (Vector2{c.w, c.h}));
        EXPECT_EQ(frame().transform().localPosition(), Vector3{});
        for (const auto& corner : frame().corner) EXPECT_FLOAT_EQ(corner->localScale().x, c.corner);
    }
    EXPECT_FLOAT_EQ(game::UISelectFrame::CornerScale(450, 450), 1.5f);
}

TEST_F(UISelectFrameTest, ItGlidesWithinAPanelWithTheSelectSoundAndJumpsBetweenPanelsInSilence) {
    manager->ChangeInput(Device::GamePad);
    Select(*a, "left");
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(SelectSounds()) << "the first placement jumps";
    const Vector2 from = WorldXY(frame().transform());

    Select(*a, "right");
    EXPECT_TRUE(SelectSounds());
    EXPECT_TRUE(Near(WorldXY(frame().transform()), from)) << "the glide starts where the frame was";
    Seconds(0.1f);
    EXPECT_FALSE(Near(WorldXY(frame().transform()), from));
    Seconds(0.1f);
    EXPECT_TRUE(Near(WorldXY(frame().transform()), CenterOf(Find(*a, "content/right"))));
    EXPECT_EQ(frame().trans->sizeDelta(), (Vector2{600, 600}));
    EXPECT_FLOAT_EQ(frame().corner.front()->localScale().x, 2);

    gm->usefulAssets.buttonSelect.Stop();
    Select(*b, "only");
    EXPECT_FALSE(SelectSounds());
    EXPECT_EQ(frame().transform().localPosition(), Vector3{}) << "another panel: a jump";
    EXPECT_EQ(frame().panel.Get(), b);

    // With the mouse the frame follows hidden and silent; the keyboard shows it at once.
    manager->ChangeInput(Device::MouseOrTouch);
    EXPECT_FALSE(Shown());
    Select(*b, "only");  // the control it sits on: nothing
    Select(*a, "left");
    Select(*a, "right");
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(SelectSounds());
    manager->ChangeInput(Device::Keyboard);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(frame().currentObj.Get(), &Find(*a, "content/right"));

    // Taken off and put back on the same control: shown there, jumping.
    frame().UnSelect();
    EXPECT_FALSE(Shown());
    Select(*a, "right");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(frame().transform().localPosition(), Vector3{});
    EXPECT_FALSE(SelectSounds());
}

TEST_F(UISelectFrameTest, TheFrameOutlivesThePanelItSatOnAndStrayCopiesGo) {
    manager->ChangeInput(Device::GamePad);
    Select(*a, "left");
    const Handle<game::UISelectFrame> live(&frame());

    // A panel that clones the control the frame hangs under gets a copy of the frame, which goes.
    Selectable& left = Find(*a, "content/left");
    SceneObject& copy = scene().Instantiate(left.gameObject(), left.transform().Parent());
    Frame();
    EXPECT_EQ(copy.GetComponentsInChildren<game::UISelectFrame>(true).size(), 0u);
    EXPECT_TRUE(live);
    EXPECT_EQ(frame().transform().Parent(), &left.transform());
    manager->SelectObj(copy.GetComponent<Button>(), a);
    EXPECT_EQ(frame().transform().Parent(), &copy.transform()) << "the live frame follows the selection";

    manager->DestroyUI("A");
    Frame();
    ASSERT_TRUE(live);
    EXPECT_EQ(frame().transform().Parent(), &canvas->transform());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(frame().target.Get(), nullptr);
    Select(*b, "only");
    EXPECT_TRUE(Shown());
}

}  // namespace
