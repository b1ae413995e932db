// The panel manager: panels by name loaded on a later frame, requests kept while loading, the focus
// stack with cancel and the selection handed back, the input device with the cursor, and the
// dispatcher's failure tip.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/input/PlayerInput.h"
#include "engine/platform/Cursor.h"
#include "game/core/ThreadManager.h"
#include "game/input/InputSystemControls.h"
#include "tests/ui/UiGameFixture.h"

using namespace uigame;

namespace {

using Device = UIManager::InputDeviceType;

// Checks the manager mostly through one list of recorded events, in which the panels' own shows
// and the request callbacks appear in the order they ran.
class UIManagerTest : public UiGameTest {
protected:
    // A focus panel with two buttons, "a" selected first.
    TestPanel& RegisterFocusPanel(const std::string& name, bool canClose) {
        // The flag is captured by value because the builder outlives this call.
        return RegisterPanel(name, [canClose](TestPanel& panel, SceneObject& content) {
            panel.isTopPanel = true;
            panel.canClose = canClose;
            panel.defaultSelected = &ChildWidget<Button>(content, "a", {-200, 0});
            ChildWidget<Button>(content, "b", {200, 0});
        });
    }
    // The callback is tied to the test object and holds its own copy of the label. Recording the
    // name of the panel it receives shows that the right panel was handed over.
    UIManager::ShowUICallBack Recording(const std::string& what) {
        return {*this,
                [this, what](UIPanelBase& p) { rec.Add(what + " called with " + p.gameObject().name()); }};
    }
};

TEST_F(UIManagerTest, RequestsWhileThePanelLoadsAreServedInOrderWithTheirArgumentsAndCallbacks) {
    RegisterPanel("Tip");
    // The counter keeps running across loads, so only the difference from this value counts.
    const auto loadsBefore = Assets::LoadsStarted();
    manager->ShowUIPanel("Tip", Recording("first"), {std::string("one")});
    manager->ShowUIPanel("Tip", Recording("second"), {std::string("two")});
    EXPECT_EQ(manager->GetUIPanel<TestPanel>("Tip"), nullptr) << "a load never completes inside the call";
    // The name is entered as soon as the load starts, while GetUIPanel still gives null. An entry
    // in panelDic therefore does not mean that the panel exists.
    EXPECT_TRUE(manager->panelDic.contains("Tip"));
    EXPECT_TRUE(Take().empty());
    Frame();
    // Two requests cost one load: the second joins the one already under way.
    EXPECT_EQ(Assets::LoadsStarted() - loadsBefore, 1u);
    // Each request is finished, show and then callback, before the next one begins. Only the first
    // counts as a first show.
    EXPECT_EQ(Take(), (Events{"Tip show first one", "first called with Tip", "Tip show again two",
                              "second called with Tip"}));
    TestPanel* panel = manager->GetUIPanel<TestPanel>("Tip");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&panel->transform().Parent()->gameObject(), &canvas->gameObject());
    // Asking for the wrong type gives null, even though a panel of that name is registered.
    EXPECT_EQ(manager->GetUIPanel<game::UISelectFrame>("Tip"), nullptr) << "a panel of another type";

    // Registered: shown again at once. Destroyed: loaded anew and shown as a first open.
    manager->ShowUIPanel("Tip", Recording("third"), {std::string("three")});
    EXPECT_EQ(Take(), (Events{"Tip show again three", "third called with Tip"}));
    panel->Close();
    EXPECT_FALSE(manager->panelDic.contains("Tip"));
    manager->ShowUIPanel("Tip", {std::string("four")});
    Frame();
    EXPECT_EQ(Take(), Events{"Tip show first four"});
    // The old pointer is only compared, never followed, because its panel has been destroyed.
    EXPECT_NE(manager->GetUIPanel<TestPanel>("Tip"), panel);
}

TEST_F(UIManagerTest, ALoadThatDeliversNoPanelLeavesTheNamePendingAndDropsItsRequests) {
    // The order of the rows matters: the first needs the address of "Broken" to be empty, and the
    // second registers a template there.
    const struct {
        const char* what;
        std::function<void(UiGameTest&)> prepare;
        const char* error;
    } cases[] = {
        {"no template at the address", [](UiGameTest&) {}, "did not load"},
        {"a template without a panel",
         [](UiGameTest&) {
             Assets::Register<Prototype>(UIManager::PanelAddress("Broken"),
                                         Prototype::Make("Broken", [](SceneObject& root) { Stretch(root); }));
         },
         "has no panel component"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare(*this);
        log.Clear();
        // This request starts the load that fails. The later one finds the name still pending and
        // is dropped with its own error, without a second attempt to load.
        manager->ShowUIPanel("Broken", Recording("first"), {});
        Frame();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        manager->ShowUIPanel("Broken", Recording("later"), {});
        Frame();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the request is dropped"));
        EXPECT_TRUE(Take().empty()) << "no callback runs";
        EXPECT_EQ(manager->GetUIPanel<UIPanelBase>("Broken"), nullptr);
        EXPECT_TRUE(manager->panelDic.contains("Broken")) << "pending for the rest of the scene";
        // Removes the pending entry, without which the next case would have its first request
        // dropped and never reach its own load error.
        manager->panelDic.clear();
    }
}

TEST_F(UIManagerTest, CancelClosesOnlyATopPanelThatMayClose) {
    RegisterFocusPanel("Closable", true);
    RegisterFocusPanel("Fixed", false);
    Open("Closable");
    Open("Fixed");
    // "Fixed" is on top and may not close, so cancel ends there instead of passing on to
    // "Closable".
    PressKey(Key::Escape);
    EXPECT_NE(manager->GetUIPanel<TestPanel>("Closable"), nullptr) << "the panel below is not considered";
    EXPECT_NE(manager->GetUIPanel<TestPanel>("Fixed"), nullptr);

    // RealClose(false) takes the panel off the focus stack but keeps the object, so "Closable"
    // becomes the current panel and the next cancel reaches it.
    manager->GetUIPanel<TestPanel>("Fixed")->RealClose(false);
    EXPECT_EQ(manager->currentSelectablePanel.Get(), manager->GetUIPanel<TestPanel>("Closable"));
    PressKey(Key::Escape);
    EXPECT_EQ(manager->GetUIPanel<TestPanel>("Closable"), nullptr) << "closed and destroyed";
    ASSERT_TRUE(manager->selectablePanelStack.empty());

    // An empty stack: cancel does nothing, though the focus panel still names the last one shown.
    TestPanel& fixed = Open("Fixed");
    // Allowing the close removes the other reason for cancel to be refused, so only the empty
    // stack can stop it below.
    fixed.canClose = true;
    fixed.RealClose(false);
    EXPECT_EQ(manager->currentSelectablePanel.Get(), &fixed);
    PressKey(Key::Escape);
    EXPECT_FALSE(fixed.IsOpen());
    // Cancel destroyed "Closable" above, so the survival of this panel shows that cancel did not
    // act on it.
    EXPECT_NE(manager->GetUIPanel<TestPanel>("Fixed"), nullptr) << "not closed again, so not destroyed";
}

TEST_F(UIManagerTest, TheSelectionComesBackAfterANestedPanelCloses) {
    RegisterFocusPanel("Outer", true);
    RegisterFocusPanel("Inner", true);
    TestPanel& outer = Open("Outer");
    Frame();  // the default control is selected a frame after the show
    auto& outerB = Find(outer, "content/b");
    // "b" is tapped because "a" is the default: if "b" is selected after the nested panel closes,
    // it was remembered and not just chosen by default.
    TapOn(outerB);
    ASSERT_EQ(Selected(), &outerB.gameObject());
    Frame();  // the focus step takes the pressed control as the panel's own
    EXPECT_EQ(outer.currentSelectableObject.Get(), &outerB);

    TestPanel& inner = Open("Inner");
    Frame();
    EXPECT_EQ(Selected(), &Find(inner, "content/a").gameObject());
    EXPECT_EQ(manager->selectFrame->target.Get(), Find(inner, "content/a").GetComponent<RectTransform>());

    // Closing "Inner" must bring four things back into step: the current panel, the event system's
    // selection, the last selected control and the target of the select frame.
    PressKey(Key::Escape);
    EXPECT_EQ(manager->GetUIPanel<TestPanel>("Inner"), nullptr);
    EXPECT_EQ(manager->currentSelectablePanel.Get(), &outer);
    EXPECT_EQ(Selected(), &outerB.gameObject());
    EXPECT_EQ(manager->globalLastSelected.Get(), &outerB);
    EXPECT_EQ(manager->selectFrame->target.Get(), outerB.GetComponent<RectTransform>())
        << "the frame is back on it";

    // Regaining the application's focus selects the last control again.
    events->SetSelectedGameObject(nullptr);
    manager->OnApplicationFocus(false);
    EXPECT_EQ(Selected(), nullptr);
    manager->OnApplicationFocus(true);
    EXPECT_EQ(Selected(), &outerB.gameObject());
}

TEST_F(UIManagerTest, TheControlSchemeDrivesTheDeviceAndTheDeviceTheCursor) {
    RegisterFocusPanel("Menu", true);
    // A focus panel has to be open, because without one the cursor stays hidden for the mouse as
    // well.
    Open("Menu");
    std::vector<Device> raised;
    // Added before the player input exists, so the change raised by its first choice of scheme is
    // recorded too.
    manager->OnDeviceChanged.Add(*this, [&](Device d) { raised.push_back(d); });
    game::InputSystemControls controls;
    SceneObject& o = scene().CreateObject("PlayerInput");
    auto& player = o.AddComponent<PlayerInput>();
    // Enabling the component is what picks a scheme, so it is held disabled until its actions are
    // assigned.
    player.SetEnabled(false);
    player.actions = controls.asset();
    player.SetEnabled(true);  // takes the first scheme whose devices are present: the gamepad's
    EXPECT_EQ(UIManager::currentInputDevice, Device::GamePad);

    const struct {
        const char* scheme;
        Device device;
        bool cursorShown;
    } steps[] = {
        {"Keyboard", Device::Keyboard, false},
        {"MouseOrTouch", Device::MouseOrTouch, true},
        {"GamePad", Device::GamePad, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.scheme);
        ASSERT_TRUE(player.SwitchCurrentControlScheme(step.scheme));
        EXPECT_EQ(UIManager::currentInputDevice, step.device);
        EXPECT_EQ(Cursor::visible(), step.cursorShown);
        EXPECT_EQ(Cursor::lockState(), step.cursorShown ? CursorLockMode::Confined : CursorLockMode::Locked);
    }
    // Four events: one from enabling the player input and one for each of the three switches.
    EXPECT_EQ(raised, (std::vector<Device>{Device::GamePad, Device::Keyboard, Device::MouseOrTouch,
                                           Device::GamePad}));
    manager->ChangeInput(Device::GamePad);
    EXPECT_EQ(raised.size(), 4u) << "no change, no event";

    // With no focus panel the cursor is held and hidden whatever the device.
    PressKey(Key::Escape);
    manager->ChangeInput(Device::MouseOrTouch);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
}

TEST_F(UIManagerTest, AFailingQueuedCallbackShowsItsTraceInTheTipPanel) {
    // The recording test panel stands at the tip panel's name, so the message passed to the tip
    // appears in the recorded show event.
    RegisterPanel("TextTipPanel");
    scene().CreateObject("ThreadManager").AddComponent<game::ThreadManager>();
    // The callback is only queued here. It throws when the dispatcher runs it in the next frame,
    // and the dispatcher turns the exception into a request for the tip panel.
    game::ThreadManager::Do(*this, [] { throw std::runtime_error("boom"); });
    Frame();
    Frame();  // the panel's template arrives
    const auto shown = Take();
    ASSERT_EQ(shown.size(), 1u);
    // Only the start and the exception's message are checked, as the rest of the trace is not
    // fixed.
    EXPECT_TRUE(shown[0].starts_with("TextTipPanel show first ")) << shown[0];
    EXPECT_NE(shown[0].find("boom"), std::string::npos) << shown[0];
}

}  // namespace
