#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;

namespace {

// Records the selection changes that reach its object.
class Probe : public Component, public SelectHandler, public DeselectHandler {
public:
    // The recorder is borrowed and must outlive the component.
    explicit Probe(testsupport::Recorder* r) : rec(r) {}
    void OnSelect(BaseEventData&) override {
        rec->Add(gameObject().name() + " selected");
        // Runs while the selection is still changing, which lets a test try to select something
        // else from inside the change.
        if (onSelect) onSelect();
    }
    void OnDeselect(BaseEventData&) override { rec->Add(gameObject().name() + " deselected"); }
    testsupport::Recorder* rec;
    std::function<void()> onSelect;
};

// The middle of a 1920 x 1080 screen. Offsets added to it match widget positions one to one.
constexpr Vector2 kCentre{960, 540};

// Adds recording buttons and a self-emptying event list to the UI fixture.
class EventSystemTest : public UiTest {
protected:
    // A button that records its clicks.
    Button& CountingButton(const std::string& name, Vector2 position, Vector2 size = {100, 100},
                           Transform* parent = nullptr) {
        auto& b = Widget<Button>(name, position, size, parent);
        // The listener is tied to the fixture and holds its own copy of the name, so the caller's
        // string need not last.
        b.onClick.AddListener(*this, [this, name] { rec.Add(name + " clicked"); });
        return b;
    }
    // Copies the events before clearing, so what it returns stays valid. Call it to discard noise
    // from a setup step too.
    std::vector<std::string> Take() {
        auto taken = rec.Events();
        rec.Clear();
        return taken;
    }
    using Events = std::vector<std::string>;
};

TEST_F(EventSystemTest, ClickReachesTheTopMostTargetOnly) {
    Button& under = CountingButton("under", {0, 0}, {200, 200});
    CountingButton("over", {50, 0}, {200, 200});
    Tap(kCentre);
    EXPECT_EQ(Take(), Events{"over clicked"}) << "the later sibling is drawn above";
    // 80 left of centre is inside `under`, which spans -100 to 100, but outside `over`, which
    // spans -50 to 150.
    Tap(kCentre + Vector2{-80, 0});
    EXPECT_EQ(Take(), Events{"under clicked"});
    // Sibling order decides which button is on top within a canvas, so moving `under` last
    // reverses the first result at the same point.
    under.transform().SetAsLastSibling();
    Tap(kCentre);
    EXPECT_EQ(Take(), Events{"under clicked"});

    SceneObject& popupRoot = scene().CreateObject("popup canvas");
    auto& popupCanvas = popupRoot.AddComponent<Canvas>();
    popupCanvas.sortingOrder = 1;
    CountingButton("popup", {}, {100, 100}, &popupRoot.transform());
    Tap(kCentre);
    EXPECT_EQ(Take(), Events{"popup clicked"}) << "a canvas with a higher sorting order is above";
    // The canvas order outranks sibling order: at -1 the popup falls behind the main canvas
    // although it was created last.
    popupCanvas.sortingOrder = -1;
    Tap(kCentre);
    EXPECT_EQ(Take(), Events{"under clicked"});
}

TEST_F(EventSystemTest, RootCanvasesAreTheEnabledOnesInDrawingThenCreationOrder) {
    SceneObject& laterRoot = scene().CreateObject("later canvas");
    auto& later = laterRoot.AddComponent<Canvas>();
    using List = std::vector<Canvas*>;
    EXPECT_EQ(Canvas::RootCanvases(), (List{canvas, &later}));

    later.SetEnabled(false);
    EXPECT_EQ(Canvas::RootCanvases(), (List{canvas}));
    canvas->SetEnabled(false);
    canvas->SetEnabled(true);
    later.SetEnabled(true);
    EXPECT_EQ(Canvas::RootCanvases(), (List{canvas, &later})) << "creation order, not enabling order";
    laterRoot.SetActive(false);
    EXPECT_EQ(Canvas::RootCanvases(), (List{canvas}));
    laterRoot.SetActive(true);
    later.sortingOrder = -1;
    EXPECT_EQ(Canvas::RootCanvases(), (List{&later, canvas}));
    laterRoot.transform().SetParent(&canvas->transform());
    EXPECT_EQ(Canvas::RootCanvases(), (List{canvas})) << "a canvas under another drives nothing";
    laterRoot.transform().SetParent(nullptr);
    scene().Destroy(laterRoot);
    EXPECT_EQ(Canvas::RootCanvases(), (List{canvas}));
}

TEST_F(EventSystemTest, PressesPassThroughWhatDoesNotCatchThem) {
    Button& button = CountingButton("button", {}, {300, 100});
    RectTransform& label = Rect("label", {}, {200, 50}, &button.transform());
    // The label has no handler of its own. It is a raycast target lying above the button, so a
    // press on it has to climb to the parent to count.
    label.gameObject().AddComponent<Text>().text = "OK";
    RectTransform& cover = Rect("cover", {}, {1920, 1080});
    auto& coverImage = cover.gameObject().AddComponent<Image>();

    Tap(kCentre);
    EXPECT_TRUE(Take().empty()) << "a raycast target without handlers takes the press";
    coverImage.raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(Take(), Events{"button clicked"})
        << "through a graphic that is no raycast target, onto the label, up to the button";
    // Turned back on so that the group alone is what lets the next press through.
    coverImage.raycastTarget = true;
    auto& group = cover.gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap(kCentre);
    EXPECT_EQ(Take(), Events{"button clicked"}) << "through a group that lets raycasts through";

    // The press still reaches the button here; it is the group above the control that refuses the
    // click.
    button.gameObject().AddComponent<CanvasGroup>().interactable = false;
    Tap(kCentre);
    EXPECT_TRUE(Take().empty()) << "a button in a group that forbids interaction";
}

TEST_F(EventSystemTest, PressSelectsAndAPressElsewhereGivesTheSelectionUp) {
    Button& a = CountingButton("a", {-200, 0});
    Button& b = CountingButton("b", {200, 0});
    a.gameObject().AddComponent<Probe>(&rec);
    b.gameObject().AddComponent<Probe>(&rec);

    TapOn(a);
    EXPECT_EQ(Selected(), &a.gameObject());
    // Selection happens on the press and the click on the release, hence this order.
    EXPECT_EQ(Take(), (Events{"a selected", "a clicked"}));
    TapOn(b);
    EXPECT_EQ(Take(), (Events{"a deselected", "b selected", "b clicked"}));
    Tap(kCentre);
    EXPECT_EQ(Selected(), nullptr) << "a press on empty space";
    EXPECT_EQ(Take(), Events{"b deselected"});

    // Nothing is selected at this point, so this tap records nothing at all: neither a selection
    // nor a click. The Take further down therefore sees only the click of the later tap.
    a.interactable = false;
    TapOn(a);
    EXPECT_EQ(Selected(), nullptr) << "a control that is not interactable is not selected";
    a.interactable = true;
    // Without navigation a button refuses the selection but still takes clicks.
    a.navigation.mode = Navigation::Mode::None;
    TapOn(a);
    EXPECT_EQ(Selected(), nullptr) << "nor one without navigation";
    EXPECT_EQ(Take(), Events{"a clicked"});

    // Tapping b starts a selection change, and this handler asks for a in the middle of it. The
    // inner request logs an error and the outer change finishes with b.
    b.GetComponent<Probe>()->onSelect = [&] { events->SetSelectedGameObject(&a.gameObject()); };
    TapOn(b);
    EXPECT_EQ(Selected(), &b.gameObject()) << "a selection made inside a selection change is refused";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a selection is already changing"));
}

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheSameControl) {
    Button& a = CountingButton("a", {-200, 0}, {200, 200});
    Button& b = CountingButton("b", {200, 0}, {200, 200});
    feed->PressPointer(CenterOf(a));
    Frame();
    // The move and the release arrive in one frame, so the release is judged at the new position,
    // over b, and neither button clicks.
    feed->MovePointer(CenterOf(b));
    feed->ReleasePointer();
    Frame();
    EXPECT_TRUE(Take().empty());

    feed->PressPointer(CenterOf(a));
    Frame();
    // The button reaches 100 from its centre, so an offset of 40 stays inside. Nothing here
    // handles drags, so the movement does not cancel the click.
    feed->MovePointer(CenterOf(a) + Vector2{40, 40});
    Frame();
    feed->ReleasePointer();
    Frame();
    EXPECT_EQ(Take(), Events{"a clicked"}) << "moving within the control is no drag away from it";
}

TEST_F(EventSystemTest, NavigationFollowsLinksAndPositions) {
    // A 3 x 2 grid of buttons: top row t0 t1 t2, bottom row b0 b1 b2.
    Button* t[3];
    Button* b[3];
    for (int i = 0; i < 3; ++i) {
        // Columns stand at x -200, 0 and 200 and rows at y 100 and -100, so neighbours are equally
        // far apart in both directions.
        t[i] = &Widget<Button>("t" + std::to_string(i), {-200.0f + 200.0f * static_cast<float>(i), 100});
        b[i] = &Widget<Button>("b" + std::to_string(i), {-200.0f + 200.0f * static_cast<float>(i), -100});
    }
    auto at = [&](Button* expected, const char* what) {
        EXPECT_EQ(Selected(), &expected->gameObject()) << what;
    };
    events->SetSelectedGameObject(&t[0]->gameObject());
    Move({1, 0});
    at(t[1], "right");
    Move({0, -1});
    at(b[1], "down");
    Move({-1, 0});
    at(b[0], "left");
    Move({0, 1});
    at(t[0], "up");
    Move({-1, 0});
    at(t[0], "nothing further left");
    Move({0.5f, 0});
    at(t[0], "inside the dead zone");

    t[1]->gameObject().SetActive(false);
    Move({1, 0});
    at(t[2], "an inactive control is skipped");
    t[1]->gameObject().SetActive(true);
    events->SetSelectedGameObject(&t[0]->gameObject());
    // With t1 and t2 ruled out, the candidates to the right are b1, at 200 across and 200 down,
    // and b2, at 400 across. b0 is straight below and so not ahead; b1 is nearest.
    t[1]->interactable = false;
    t[2]->interactable = false;
    Move({1, 0});
    at(b[1], "the nearest interactable control ahead, by position");

    events->SetSelectedGameObject(&t[0]->gameObject());
    t[0]->navigation.mode = Navigation::Mode::Explicit;
    // Explicit mode follows this link without searching by position. t2 is still not interactable
    // here, which the link ignores; being inactive is what stops it later.
    t[0]->navigation.selectOnRight = t[2];
    Move({1, 0});
    at(t[2], "an explicit link, whether or not the control is interactable");
    events->SetSelectedGameObject(&t[0]->gameObject());
    t[2]->gameObject().SetActive(false);
    Move({1, 0});
    at(t[0], "an explicit link to an inactive control moves nothing");
    // Only the right link is set. In this mode a missing link does not fall back to the positional
    // search, though b0 is right below.
    Move({0, -1});
    at(t[0], "nor does an empty link");

    b[2]->navigation.mode = Navigation::Mode::Horizontal;
    // b2 is the rightmost of its row, so a move right finds nothing ahead and wraps to b0.
    b[2]->navigation.wrapAround = true;
    events->SetSelectedGameObject(&b[2]->gameObject());
    Move({0, 1});
    at(b[2], "a horizontal control does not move up");
    Move({1, 0});
    at(b[0], "past the end it wraps to the control farthest back on its line");
}

TEST_F(EventSystemTest, AHeldDirectionRepeatsOnRealTime) {
    // Six buttons leave one further to the right after the four moves made here, so a stuck index
    // cannot be blamed on the row's end.
    Button* row[6];
    for (int i = 0; i < 6; ++i)
        row[i] = &Widget<Button>("r" + std::to_string(i), {-500.0f + 200.0f * static_cast<float>(i), 0});
    auto index = [&] {
        for (int i = 0; i < 6; ++i)
            if (Selected() == &row[i]->gameObject()) return i;
        // Reports a selection that is empty or outside the row, so a lost selection fails the
        // comparison.
        return -1;
    };
    // Stops scaled time, so repeats that depended on it would never come.
    Time::SetTimeScale(0);
    events->SetSelectedGameObject(&row[0]->gameObject());
    feed->SetNavigate({1, 0});
    Frame();
    EXPECT_EQ(index(), 1) << "at once";
    // The first repeat waits 0.5 s, which is 32 frames after the first move; 31 frames are 0.484
    // s.
    Frames(31);
    EXPECT_EQ(index(), 1) << "0.484 s held";
    Frame();
    EXPECT_EQ(index(), 2) << "0.5 s held";
    // Later repeats come 0.1 s apart, or 6.4 frames: 6 frames are too few, and the seventh
    // triggers the move.
    Frames(6);
    EXPECT_EQ(index(), 2);
    Frame();
    EXPECT_EQ(index(), 3) << "0.1 s later";
    // A frame with no direction ends the hold. Without it the second press would count as the same
    // one and wait for its repeat.
    feed->SetNavigate({});
    Frame();
    feed->SetNavigate({1, 0});
    Frame();
    EXPECT_EQ(index(), 4) << "a new press moves at once";
}

TEST_F(EventSystemTest, SubmitAndCancelGoToTheSelection) {
    Button& button = CountingButton("button", {-300, 0});
    auto& toggle = Widget<Toggle>("toggle", {0, 0});
    toggle.onValueChanged.AddListener(*this, [this](bool on) { rec.Add(on ? "on" : "off"); });
    auto& trigger = Rect("trigger", {300, 0}).gameObject().AddComponent<EventTrigger>();
    trigger.Add(EventTriggerType::Cancel).AddListener(*this, [this](BaseEventData&) {
        rec.Add("cancelled");
    });
    trigger.Add(EventTriggerType::Submit).AddListener(*this, [this](BaseEventData&) {
        rec.Add("submitted");
    });

    // Queues both keys for one frame. The trigger's log shows that submit is delivered before
    // cancel.
    auto submitAndCancel = [&](SceneObject& o) {
        events->SetSelectedGameObject(&o);
        feed->PressSubmit();
        feed->PressCancel();
        Frame();
    };
    submitAndCancel(button.gameObject());
    submitAndCancel(toggle.gameObject());
    submitAndCancel(trigger.gameObject());
    // The button and the toggle answer submit only, so cancel leaves no entry for them.
    EXPECT_EQ(Take(), (Events{"button clicked", "on", "submitted", "cancelled"}));

    button.interactable = false;
    submitAndCancel(button.gameObject());
    // This switch stops submit and cancel for the whole event system, so even the trigger that
    // reacted before stays silent.
    events->sendNavigationEvents = false;
    submitAndCancel(trigger.gameObject());
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventSystemTest, TypingIntoAnInputField) {
    auto& input = Widget<InputField>("input", {}, {400, 60});
    input.SetCharacterLimit(4);
    input.onValueChanged.AddListener(*this, [this](const std::string& s) { rec.Add("value " + s); });
    input.onEndEdit.AddListener(*this, [this](const std::string& s) { rec.Add("end " + s); });
    auto type = [&](std::string_view text) {
        feed->Type(text);
        Frame();
    };

    type("x");
    EXPECT_TRUE(Take().empty()) << "not editing";
    TapOn(input);
    ASSERT_TRUE(input.isFocused());
    // Text typed in one frame is applied one code point at a time, with a change event for each.
    type("ab你");
    EXPECT_EQ(Take(), (Events{"value a", "value ab", "value ab你"}));
    // Three of the four places are taken, so c fits and d and e are dropped without an event.
    // Counted in bytes the field would already be over its limit, as the Chinese character takes
    // three.
    type("cde");
    EXPECT_EQ(Take(), Events{"value ab你c"}) << "the limit counts code points";
    // Removes the last code point. Its event is left in the recorder and shows up first in the
    // Take after the edit ends.
    type("\b");
    EXPECT_EQ(input.text(), "ab你");

    // With a direction held and submit pressed in the same frame, the field keeps both its focus
    // and the selection.
    feed->SetNavigate({1, 0});
    feed->PressSubmit();
    Frame();
    feed->SetNavigate({});
    EXPECT_TRUE(input.isFocused()) << "moves and submits stay in the field while editing";
    EXPECT_EQ(Selected(), &input.gameObject());

    // The literal is split because a hex escape takes in as many hex digits as follow, and d is
    // one. The bad byte is reported and skipped, and the d after it still goes in.
    type(
        "\xff"
        "d");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not UTF-8"));
    // The newline ends the edit in the middle of the typed text, so z is dropped and the end event
    // carries the text as it stood.
    type("\nz");
    EXPECT_FALSE(input.isFocused());
    EXPECT_EQ(input.text(), "ab你d") << "nothing after the Return key goes in";
    EXPECT_EQ(Take(), (Events{"value ab你", "value ab你d", "end ab你d"}));

    // Each tap starts a new edit. The first ends by cancel, which keeps the text; the second by a
    // press 500 right of centre, outside the field's half width of 200.
    TapOn(input);
    feed->PressCancel();
    Frame();
    TapOn(input);
    Tap(kCentre + Vector2{500, 0});
    EXPECT_EQ(Take(), (Events{"end ab你d", "end ab你d"})) << "a cancel and a press elsewhere end the edit";
    EXPECT_FALSE(input.isFocused());
}

TEST_F(EventSystemTest, DraggingAListScrollsItWithinBoundsAndCancelsTheClick) {
    RectTransform& view = Rect("view", {}, {200, 200});
    // Gives the view a raycast target of its own, so drags that start away from the entry still
    // land on the list.
    view.gameObject().AddComponent<Image>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    RectTransform& content = Rect("content", {}, {200, 600}, &view.transform());
    // Anchors and pivot at the top centre make an anchored position of zero mean that the tops
    // line up. The content is 600 high in a view of 200, so 400 is hidden.
    content.SetAnchors({0.5f, 1}, {0.5f, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({});
    scroll.content = &content;
    Button& entry = CountingButton("entry", {}, {200, 100}, &content.transform());
    RectTransform& entryRect = *entry.GetComponent<RectTransform>();
    entryRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    entryRect.SetPivot({0.5f, 1});
    entryRect.SetAnchoredPosition({});
    scroll.onValueChanged.AddListener(*this,
                                      [this](Vector2 p) { rec.Add("scrolled to " + std::to_string(p.y)); });
    ASSERT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1) << "the content's top at the view's top";

    // Press, move and release get a frame each, so the drag begins and moves before the pointer is
    // let go.
    auto drag = [&](Vector2 from, Vector2 by) {
        feed->PressPointer(from);
        Frame();
        feed->MovePointer(from + by);
        Frame();
        feed->ReleasePointer();
        Frame();
    };
    // The entry covers the top 100 of the view, 0 to 100 above centre, so this point is its
    // middle.
    const Vector2 onEntry = kCentre + Vector2{0, 50};
    drag(onEntry, {30, 100});
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.75f) << "up by 100 of the 400 hidden";
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, 0) << "the horizontal axis is off";
    EXPECT_EQ(Take(), Events{"scrolled to 0.750000"}) << "and no click";

    // Far more than the 400 available in either direction, so the position is clamped to 0 and
    // then to 1.
    drag(kCentre, {0, 1000});
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0) << "held at the bottom";
    drag(kCentre, {0, -5000});
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1) << "held at the top";
    // Drops the scroll events of the two long drags, so the next check sees the short one alone.
    Take();
    drag(onEntry, {0, 5});
    EXPECT_EQ(Take(), Events{"entry clicked"}) << "a move below the drag threshold";

    // A trigger that takes drags keeps them from the list.
    auto& trigger = entry.gameObject().AddComponent<EventTrigger>();
    // The drag goes to the nearest object up the hierarchy that handles it. The entry now does, so
    // the list above it does not move, and the completed drag again cancels the click.
    trigger.Add(EventTriggerType::BeginDrag).AddListener(*this, [this](BaseEventData&) {
        rec.Add("begin drag");
    });
    trigger.Add(EventTriggerType::EndDrag).AddListener(*this, [this](BaseEventData&) {
        rec.Add("end drag");
    });
    drag(onEntry, {0, 100});
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
    EXPECT_EQ(Take(), (Events{"begin drag", "end drag"}));
}

TEST_F(EventSystemTest, SliderFollowsThePointerAndStepsWithLeftAndRight) {
    auto& slider = Widget<Slider>("slider", {}, {400, 40});
    slider.onValueChanged.AddListener(*this, [this](float v) { rec.Add(std::to_string(v)); });
    // The slider is 400 wide and centred, so a press 100 right of the middle is (100 + 200) / 400
    // = 0.75 along. The press alone sets the value.
    feed->PressPointer(kCentre + Vector2{100, 0});
    Frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    feed->MovePointer(kCentre + Vector2{300, 0});
    Frame();
    feed->ReleasePointer();
    Frame();
    EXPECT_FLOAT_EQ(slider.value(), 1) << "dragged past the end";
    EXPECT_EQ(Selected(), &slider.gameObject());
    // The press selected the slider, so the move goes to it and is spent on one step of 0.1 down
    // from 1.
    Move({-1, 0});
    EXPECT_FLOAT_EQ(slider.value(), 0.9f);
    EXPECT_EQ(Take(), (Events{"0.750000", "1.000000", "0.900000"}));

    auto& other = Widget<Button>("other", {-400, 0});
    slider.navigation.mode = Navigation::Mode::Explicit;
    // Once a left link exists, moving left leaves the slider and its value stays as it was.
    slider.navigation.selectOnLeft = &other;
    Move({-1, 0});
    EXPECT_EQ(Selected(), &other.gameObject()) << "an explicit link wins over the step";
    EXPECT_FLOAT_EQ(slider.value(), 0.9f);
}

}  // namespace
