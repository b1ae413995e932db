// The confirmation dialog as its builder makes it: its text, the buttons it shows, the order of a
// click's close and the caller's action, and the keyboard links between the visible buttons.
#include <gtest/gtest.h>

#include "game/screens/CommonConfirmPanel.h"
#include "game/screens/PanelTemplates.h"
#include "tests/ui/UiGameFixture.h"

using namespace uigame;
using game::ButtonEx;
using game::CommonConfirmPanel;
using Type = game::CommonConfirmPanel::ButtonType;
using ::testing::ElementsAre;

namespace {

// Each test opens the dialog through the UI manager from the prototype registered in SetUp, asks
// OpenButton for the buttons it wants, then drives taps and frames. Button actions and the plain
// "NextPanel" write to the shared record, which Take() reads out and empties, so its order shows
// what ran first and what never ran. Showing the dialog again reuses the open instance, hides its
// buttons and drops their actions, so OpenButton has to follow every show.
class CommonConfirmPanelTest : public UiGameTest {
protected:
    void SetUp() override {
        UiGameTest::SetUp();
        Assets::Register<Prototype>(UIManager::PanelAddress("CommonConfirmPanel"),
                                    Prototype::Make("CommonConfirmPanel", game::CommonConfirmPanelTemplate));
        RegisterPanel("NextPanel");
    }

    CommonConfirmPanel& OpenDialog(PanelArgs args = {std::string("删除这个存档吗?")}) {
        return Open<CommonConfirmPanel>("CommonConfirmPanel", std::move(args));
    }
    bool DialogOpen() const {
        return manager->GetUIPanel<CommonConfirmPanel>("CommonConfirmPanel") != nullptr;
    }
};

TEST_F(CommonConfirmPanelTest, EachAnswerClosesTheDialogFirstThenRunsItsOwnAction) {
    for (const Type answer : {Type::RightButton, Type::WrongButton}) {
        SCOPED_TRACE(static_cast<int>(answer));
        CommonConfirmPanel& dialog = OpenDialog();
        EXPECT_EQ(dialog.text->text, "删除这个存档吗?");
        // The action may run at any point of the close, so it goes through a handle instead of the
        // reference. Had the dialog been destroyed by then, `kept` would be empty and the record
        // would read "open", failing the test.
        Handle<CommonConfirmPanel> kept(&dialog);
        const auto answerWith = [&](const char* name) {
            return engine::OwnedFn<void()>(*this, [this, kept, name] {
                // The dialog has begun closing: its buttons take no more clicks.
                rec.Add(std::string(name) +
                        (kept && !kept->rightButton->interactable ? " closing" : " open"));
                // Opening another panel from inside the action puts "NextPanel show first" behind
                // the answer in the record, and shows that the closing dialog does not get in the
                // way.
                manager->ShowUIPanel("NextPanel");
            });
        };
        ButtonEx* yes = dialog.OpenButton(Type::RightButton, "确定", answerWith("yes"));
        ButtonEx* no = dialog.OpenButton(Type::WrongButton, "取消", answerWith("no"));
        ASSERT_TRUE(yes && no);
        EXPECT_EQ(yes->text->text, "确定");
        EXPECT_EQ(no->text->text, "取消");
        EXPECT_FALSE(dialog.blueButton1->gameObject().activeSelf()) << "buttons not asked for stay hidden";
        Frame();

        ButtonEx& clicked = answer == Type::RightButton ? *yes : *no;
        TapOn(clicked);
        TapOn(clicked);  // during the close animation
        // The extra 0.05 s carries the test past the end of the scale-out, after which the dialog
        // has to be gone.
        Seconds(UIPanelBase::kScaleOutTime + 0.05f);
        EXPECT_FALSE(DialogOpen()) << "a closed dialog is destroyed";
        EXPECT_TRUE(manager->selectablePanelStack.empty()) << "nor does it hold the focus";
        // The match is exact, so a second run of the action from the second tap, or a run of the
        // other button's action, would fail it.
        EXPECT_THAT(Take(), ElementsAre(answer == Type::RightButton ? "yes closing" : "no closing",
                                        "NextPanel show first "));
        // The second pass expects "show first" again, which needs a newly made NextPanel.
        manager->DestroyUI("NextPanel");
        Frame();
    }
}

TEST_F(CommonConfirmPanelTest, ShowingAgainDropsTheActionsOfTheLastShowAndAnythingButATextShowsNoText) {
    CommonConfirmPanel& dialog = OpenDialog();
    dialog.OpenButton(Type::RightButton, "旧", {*this, [this] { rec.Add("stale"); }});

    // `shown` gives both expectations: an empty one also means that the error is logged. The
    // number 42 shows "" with an error, while "真的吗?" shows itself without one.
    const struct {
        const char* what;
        PanelArgs args;
        const char* shown;
    } cases[] = {
        {"a number", {42}, ""},
        {"no argument", {}, ""},
        {"a C string", {static_cast<const char*>("再试一次?")}, "再试一次?"},
        {"a text", {std::string("真的吗?")}, "真的吗?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the errors of the first two cases would still be in the log when the two text
        // cases expect none.
        log.Clear();
        manager->ShowUIPanel("CommonConfirmPanel", c.args);
        EXPECT_EQ(dialog.text->text, c.shown);
        EXPECT_EQ(log.Contains(LogLevel::Error, "without a text"), std::string(c.shown).empty());
        EXPECT_FALSE(dialog.rightButton->gameObject().activeSelf());
    }
    // Only "fresh" may be recorded: the action given before the repeated shows must be gone, not
    // merely joined by the new one.
    dialog.OpenButton(Type::RightButton, "新", {*this, [this] { rec.Add("fresh"); }});
    Frame();
    TapOn(*dialog.rightButton);
    EXPECT_THAT(Take(), ElementsAre("fresh"));

    // 9 matches no button, so the result is null and an error is logged; callers have to check the
    // pointer.
    EXPECT_EQ(OpenDialog().OpenButton(static_cast<Type>(9), "?"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "缺少对应的buttonType!"));
}

TEST_F(CommonConfirmPanelTest, VisibleButtonsAreLinkedInTheirChildOrderKeepingTheOuterLinks) {
    CommonConfirmPanel& dialog = OpenDialog();
    // Links set before: the outer ones and every up and down link stay.
    Selectable* outside = dialog.redButton2.Get();
    dialog.blueButton1->navigation.selectOnLeft = outside;
    dialog.wrongButton->navigation.selectOnRight = outside;
    dialog.redButton1->navigation.selectOnUp = outside;

    dialog.OpenButton(Type::RightButton, "好");
    EXPECT_EQ(dialog.rightButton->navigation.mode, Navigation::Mode::Automatic)
        << "one button: nothing changes";
    EXPECT_FALSE(dialog.rightButton->navigation.selectOnLeft);

    manager->ShowUIPanel("CommonConfirmPanel", {std::string("三个选项")});
    // Opened as wrong, blue, red but linked as blue, red, wrong: the order of the children counts,
    // not that of the calls. The show before this hid rightButton, so just three take part.
    for (const Type t : {Type::WrongButton, Type::BlueButton1, Type::RedButton1}) dialog.OpenButton(t, "x");
    ButtonEx& blue = *dialog.blueButton1;
    ButtonEx& red = *dialog.redButton1;
    ButtonEx& wrong = *dialog.wrongButton;
    for (ButtonEx* b : {&blue, &red, &wrong}) EXPECT_EQ(b->navigation.mode, Navigation::Mode::Explicit);
    EXPECT_EQ(blue.navigation.selectOnLeft.Get(), outside);
    EXPECT_EQ(blue.navigation.selectOnRight.Get(), &red);
    EXPECT_EQ(red.navigation.selectOnLeft.Get(), &blue);
    EXPECT_EQ(red.navigation.selectOnRight.Get(), &wrong);
    // Only left and right links between neighbours are rewritten; the up link survives the change
    // to Explicit.
    EXPECT_EQ(red.navigation.selectOnUp.Get(), outside);
    EXPECT_EQ(wrong.navigation.selectOnLeft.Get(), &red);
    EXPECT_EQ(wrong.navigation.selectOnRight.Get(), outside) << "no wrap-around";
}

}  // namespace
