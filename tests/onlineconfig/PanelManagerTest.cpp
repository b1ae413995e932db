/*
 * Checks how the panel manager loads panels by name, keeps them on a stack and in a dictionary,
 * and lets go of them when they close. The tests use small probe panels that count their Show
 * calls, registered under the address prefix the manager looks in. Showing a name creates the
 * panel once and reuses it while it is open; closing it destroys the object and takes it off the
 * stack, wherever it lies. The last test shows real panels whose templates lack their widgets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/onlineconfig/OnlineConfigFixture.h"

using namespace engine;
using namespace testsupport;
using namespace onlineconfigtest;

namespace {

class PanelManagerTest : public OnlineConfigTest {
protected:
    PanelManagerTest() {
        // Each template holds nothing but a probe. RegisterTemplate also moves and scales the
        // root, so a panel found at the origin with scale 1 was placed there by the manager.
        for (const char* name : {"A", "B", "C"})
            RegisterTemplate(std::string("Prefab/Panel/") + name,
                             [](SceneObject& o) { o.AddComponent<ProbePanel>(); });
        Build();
    }
    OnlineConfigUIManager& ui() { return *manager->uiManager; }

    // Shows `name` and returns the panel handed to the callback (none when no callback came).
    Handle<ProbePanel> Show(const std::string& name) {
        // Stays empty when the callback isn't called or the panel is of another type, so a caller
        // can test the result directly. The limit of one call is checked here for every test that
        // uses it.
        Handle<ProbePanel> got;
        int calls = 0;
        ui().ShowUIPanel(name, [&](OnlineConfigPanelBase& p) {
            ++calls;
            got = dynamic_cast<ProbePanel*>(&p);
        });
        EXPECT_LE(calls, 1);
        return got;
    }
    std::vector<std::string> StackNames() {
        std::vector<std::string> names;
        for (const auto& p : ui().panelStack) {
            // A destroyed panel still on the stack appears as "(gone)" and fails the comparison
            // instead of being skipped.
            std::string name = p ? p->gameObject().name() : "(gone)";
            // Instances carry the suffix "(Clone)", which is 7 characters long: "A(Clone)" becomes
            // "A".
            if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(PanelManagerTest, AShownPanelIsPlacedOnTheCanvasPushedShownAndHandedBack) {
    Handle<ProbePanel> a = Show("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->shows, 1);
    Transform& t = a->transform();
    EXPECT_EQ(t.Parent(), &manager->onlineConfigCanvas->transform());
    EXPECT_EQ(t.localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(t.localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(StackNames(), std::vector<std::string>{"A"});
    // The dictionary is keyed by the name passed in, without the suffix.
    EXPECT_EQ(ui().panelDict.at("A"), a.Get());

    // Shown again while open: the same panel, shown once more, not pushed twice.
    EXPECT_EQ(Show("A"), a);
    EXPECT_EQ(a->shows, 2);
    EXPECT_EQ(StackNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(manager->onlineConfigCanvas->transform().ChildCount(), 1u);

    // Without a callback it is shown all the same.
    ui().ShowUIPanel("B");
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(PanelManagerTest, ANameWithoutATemplateShowsNothingAndCallsNoCallback) {
    RegisterTemplate("Prefab/Panel/Bare", [](SceneObject&) {});
    EXPECT_FALSE(Show("CheckVersionUpdatePane"));
    // The whole list of errors is compared, so the misspelled name must cause exactly this one
    // message. The name is the update panel's without its last letter.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"无法加载CheckVersionUpdatePane面板，检查panelName的拼写！"});
    EXPECT_FALSE(Show("Bare"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the template of \"Bare\" carries no panel"));
    EXPECT_TRUE(ui().panelStack.empty());
    // One frame is stepped before counting, so that an object made from the "Bare" template and
    // then destroyed is gone from the canvas.
    Frame();
    EXPECT_EQ(manager->onlineConfigCanvas->transform().ChildCount(), 0u);
}

TEST_F(PanelManagerTest, ClosingOutOfOrderOrTwiceRemovesTheClosedPanelOnly) {
    // The declarations are initialised from left to right, which gives the stack A, B, C. Closing
    // B then takes an entry from the middle.
    Handle<ProbePanel> a = Show("A"), b = Show("B"), c = Show("C");
    b->Close();
    EXPECT_FALSE(b) << "its object is destroyed";
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"A", "C"}));
    // Taken before closing, because the handle reads as empty afterwards. It is used only until
    // the next Frame, while the call is still part of the same frame.
    ProbePanel* closed = a.Get();
    a->Close();
    closed->Close();  // the same call again, within the frame: nothing more
    EXPECT_EQ(StackNames(), std::vector<std::string>{"C"});
    EXPECT_TRUE(c);
    Frame();

    // A closed panel shown again is a new one on top.
    Handle<ProbePanel> again = Show("B");
    ASSERT_TRUE(again);
    // A count of 1 proves a fresh object; the old "B" would have reached 2. The dictionary must
    // point to the new one as well.
    EXPECT_EQ(again->shows, 1);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(ui().panelDict.at("B"), again.Get());
    c->Close();
    again->Close();
    EXPECT_TRUE(ui().panelStack.empty());
    Frame();
    EXPECT_EQ(manager->onlineConfigCanvas->transform().ChildCount(), 0u);
}

TEST_F(PanelManagerTest, PanelsWhoseTemplatesLackTheirWidgetsSaySoAndStayUsable) {
    RegisterTemplate("Prefab/Panel/CheckVersionUpdatePanel",
                     [](SceneObject& o) { o.AddComponent<CheckVersionUpdatePanel>(); });
    RegisterTemplate("Prefab/Panel/MultiAppRecommend_FloatingPanel",
                     [](SceneObject& o) { o.AddComponent<MultiAppRecommend_FloatingPanel>(); });
    // The texts are set through the callback, as in normal use, so SetParams runs on a panel with
    // none of its widgets and must get through without them.
    ui().ShowUIPanel("CheckVersionUpdatePanel", [](OnlineConfigPanelBase& p) {
        dynamic_cast<CheckVersionUpdatePanel&>(p).SetParams(true, "修复闪退");
    });
    ui().ShowUIPanel("MultiAppRecommend_FloatingPanel", [](OnlineConfigPanelBase& p) {
        dynamic_cast<MultiAppRecommend_FloatingPanel&>(p).SetParams(nullptr, "灯笼", "夜里的灯");
    });
    // Compared as a whole and in order, so each missing widget is reported once. The missing
    // btn_Update and btn_Close are not reported here.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "update prompt: the template has no btn_DontUpdate",
                  "update prompt: the template has no txt_UpdateText; the update texts are not shown",
                  "app recommendation: the floating panel's template has no img_AppIcon",
                  "app recommendation: the floating panel's template has no txt_AppName",
                  "app recommendation: the floating panel's template has no txt_AppIntro"}));
    // Both panels stay open despite the errors; a missing widget doesn't undo the showing.
    EXPECT_EQ(StackNames(),
              (std::vector<std::string>{"CheckVersionUpdatePanel", "MultiAppRecommend_FloatingPanel"}));
}

}  // namespace
