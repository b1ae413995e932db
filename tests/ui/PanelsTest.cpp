// The tip panel and the editor login panel, and the interface driven through the "UI" action map as
// touches, keys and typing would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/InputField.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/EditorLoginPanel.h"
#include "game/ui/EditorLoginReceiver.h"
#include "game/ui/TextTipPanel.h"
#include "game/ui/UIActionInputModule.h"
#include "tests/ui/UiGameFixture.h"

using namespace uigame;

namespace {

// Keeps every payload as its dumped JSON text, so a test can compare both the number of logins and
// their exact content in one vector comparison.
class FakeLogin : public game::EditorLoginReceiver {
public:
    std::vector<std::string> logins;  // the JSON texts received
    void OnLoginSuccess(const engine::json::Json& data) override { logins.push_back(data.dump()); }
};

class PanelsTest : public UiGameTest {
protected:
    // The base SetUp runs first. Each template is then registered at the address PanelAddress
    // gives for a name, and the tests must pass that same name to ShowUIPanel or Open for the
    // template to be found.
    void SetUp() override {
        UiGameTest::SetUp();
        Assets::Register<Prototype>(
            UIManager::PanelAddress("TextTipPanel"), Prototype::Make("TextTipPanel", [](SceneObject& root) {
                Stretch(root);
                auto& panel = root.AddComponent<game::TextTipPanel>();
                RectTransform& content = Child(root, "content", {0, -300}, {600, 120});
                panel.contentForTween = &content;
                panel.canvasGroupForTween = &content.gameObject().AddComponent<CanvasGroup>();
                auto& text = Child(content.gameObject(), "text").gameObject().AddComponent<Text>();
                // With raycastTarget off the message text does not take pointer hits itself.
                text.raycastTarget = false;
                panel.text = &text;
            }));
        Assets::Register<Prototype>(UIManager::PanelAddress("EditorLoginPanel"),
                                    Prototype::Make("EditorLoginPanel", [](SceneObject& root) {
                                        Stretch(root);
                                        auto& panel = root.AddComponent<game::EditorLoginPanel>();
                                        // Both flags matter for cancel: a panel has to be on the
                                        // focus stack and be allowed to close before the cancel
                                        // key closes it.
                                        panel.isTopPanel = panel.canClose = true;
                                        RectTransform& content = Child(root, "content", {}, {800, 600});
                                        panel.contentForTween = &content;
                                        panel.userIdInput = &ChildWidget<InputField>(
                                            content.gameObject(), "userIdInput", {0, 100}, {400, 80});
                                        // Copies the pointer set just above, so it has to follow
                                        // the creation of the input field.
                                        panel.defaultSelected = panel.userIdInput;
                                        panel.loginButton = &ChildWidget<game::ButtonEx>(
                                            content.gameObject(), "loginButton", {0, -100});
                                    }));
    }
};

TEST_F(PanelsTest, ATipShowsForTwoSecondsOfRealTimeAndANewMessageStartsThemAgain) {
    // Two messages before the panel has loaded: both are shown and logged, the second one stays.
    manager->ShowUIPanel("TextTipPanel", {std::string("first")});
    manager->ShowUIPanel("TextTipPanel", {std::string("second")});
    // A pause sets the time scale to 0, so the waits below can only have an effect if the tip
    // counts real time.
    gm->ChangeGameState(game::GameState::Pause);
    Frame();
    auto* tip = manager->GetUIPanel<game::TextTipPanel>("TextTipPanel");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text->text, "second");
    // Only lines with the "tip: " prefix are kept, so other Info lines cannot upset the
    // comparison, which also checks the order of the two messages.
    std::vector<std::string> tips;
    for (const std::string& line : log.Texts(LogLevel::Info))
        if (line.starts_with("tip: ")) tips.push_back(line);
    EXPECT_EQ(tips, (std::vector<std::string>{"tip: first", "tip: second"}));

    // The first period has 0.5 s left when "third" arrives. The next check comes 1.9 s later, 3.4
    // s after the first show, so the tip can still be open only if the new message restarted the
    // two seconds.
    Seconds(1.5f);
    manager->ShowUIPanel("TextTipPanel", {std::string("third")});
    EXPECT_EQ(tip->text->text, "third");
    Seconds(1.9f);
    EXPECT_TRUE(tip->IsOpen()) << "the time started again with the new message";
    // The handle is taken while the panel is alive, because the raw pointer must not be used once
    // the panel is destroyed; the handle then tests false.
    const Handle<game::TextTipPanel> live(tip);
    // This makes 2.15 s since "third": the two seconds are over and 0.15 s remains for the fade
    // and the destruction.
    Seconds(0.25f);
    EXPECT_FALSE(live) << "faded out and destroyed";
    EXPECT_TRUE(manager->OpenPanelNames().empty());
    EXPECT_TRUE(manager->selectablePanelStack.empty()) << "a tip never takes focus";
}

TEST_F(PanelsTest, TheLoginPanelPassesTheTypedUserIdToTheLogin) {
    auto& panel = Open<game::EditorLoginPanel>("EditorLoginPanel");
    Seconds(0.25f);
    TapOn(*panel.userIdInput);
    EXPECT_TRUE(panel.userIdInput->isFocused());
    // The trailing newline does not become part of the text, and the name mixes multi-byte and
    // ASCII characters to show that both arrive whole.
    feed->Type("玩家_01\n");
    Frame();
    EXPECT_EQ(panel.userIdInput->text(), "玩家_01");

    // Cleared so that the error found below can only come from the coming tap.
    log.Clear();
    TapOn(*panel.loginButton);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no login service")) << "refused without a login service";
    EXPECT_TRUE(panel.IsOpen());

    auto login = std::make_shared<FakeLogin>();
    // The test keeps its own shared pointer, so the received logins can still be read after the
    // panel has closed.
    gm->editorLogin = login;
    const Handle<game::EditorLoginPanel> live(&panel);
    TapOn(*panel.loginButton);
    // Comparing the whole vector proves that exactly one login arrived: the tap refused earlier
    // was not kept and delivered late.
    EXPECT_EQ(login->logins, std::vector<std::string>{R"({"userId":"玩家_01"})"});
    Seconds(0.25f);
    EXPECT_FALSE(live) << "closed after the login";
}

// Reuses the panel templates of PanelsTest but takes the fixture's feed out, so that input has to
// pass through UIActionInputModule.
class ActionInputTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        // The feed is switched off before the module is added, so the two never drive the event
        // system together.
        feed->SetEnabled(false);
        module = &events->gameObject().AddComponent<game::UIActionInputModule>();
        Frame();
    }
    // A touch down and up at the centre of `c`, a frame apart, as a finger would.
    void Touch(const Component& c) {
        Touchscreen& screen = *Touchscreen::current();
        // The position is set before the press, so the press already lands on the target. Press
        // and release each get a frame of their own; set within one frame, they would leave no
        // change for the module to see.
        screen.position().SetVector2(CenterOf(c));
        screen.press().Press();
        Frame();
        screen.press().Release();
        Frame();
    }
    // Belongs to the event system's object and is set in SetUp; kept here because typed text is
    // handed to the module directly.
    game::UIActionInputModule* module = nullptr;
};

TEST_F(ActionInputTest, TouchesKeysAndTypingReachThePanelsThroughTheActionMap) {
    RegisterPanel("Under", [](TestPanel&, SceneObject& content) {
        ChildWidget<Button>(content, "button", {}, {300, 300});
    });
    RegisterPanel("Over", [](TestPanel& panel, SceneObject& content) {
        panel.isTopPanel = true;
        auto& top = ChildWidget<Button>(content, "top", {}, {200, 200});
        // Covers y from -300 to -200, clear of "top", which ends at -100. It lies straight below,
        // so one press of the down arrow leads to it.
        ChildWidget<Button>(content, "next", {0, -250}, {200, 100});
        panel.defaultSelected = &top;
    });
    TestPanel& under = Open("Under");
    TestPanel& over = Open("Over");
    // Throws away the events recorded while the panels opened, leaving only clicks for the
    // comparisons below.
    Take();
    auto& button = Find<Button>(under, "content/button");
    auto& top = Find<Button>(over, "content/top");
    auto& next = Find<Button>(over, "content/next");
    button.onClick.AddListener(*this, [this] { rec.Add("under clicked"); });
    top.onClick.AddListener(*this, [this] { rec.Add("top clicked"); });
    next.onClick.AddListener(*this, [this] { rec.Add("next clicked"); });

    Touch(button);  // the same centre as "top", which is drawn above it
    EXPECT_EQ(Take(), Events{"top clicked"}) << "a widget under another gets nothing";

    // The keyboard moves the selection and submits.
    Keyboard& keys = *Keyboard::current();
    // One press moves the selection one step, from "top", the default control that was also just
    // touched, to "next".
    keys.key(Key::DownArrow).Press();
    Frame();
    keys.key(Key::DownArrow).Release();
    Frame();
    EXPECT_EQ(Selected(), &next.gameObject());
    keys.key(Key::Space).Press();
    Frame();
    keys.key(Key::Space).Release();
    Frame();
    EXPECT_EQ(Take(), Events{"next clicked"});

    // With "Over" closed, the same touch point reaches the lower button. This shows that the
    // earlier touch was stopped by "top" and did not simply miss.
    over.RealClose(true);
    Frame();
    Touch(button);
    EXPECT_EQ(Take(), Events{"under clicked"});

    // Typed characters reach a field being edited.
    auto& login = Open<game::EditorLoginPanel>("EditorLoginPanel");
    Seconds(0.25f);
    Touch(*login.userIdInput);
    // The touch has to come first: it gives the field the focus, and the characters are in its
    // text after the following frame.
    module->TypeText("abc");
    Frame();
    EXPECT_EQ(login.userIdInput->text(), "abc");
    EXPECT_TRUE(login.userIdInput->isFocused());
}

}  // namespace
