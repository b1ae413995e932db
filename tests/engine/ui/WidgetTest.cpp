/*
 * Checks the value rules of the widgets and the listener lists of their events by calling setters
 * and Invoke directly, without pointer or key input. Setters clamp, round or cut what they are
 * given and raise no change event. Events hold two kinds of listener: those added by code, and
 * persistent ones tied to a target component, which run first, survive RemoveAllListeners and are
 * carried over to a clone with their target mapped into the copy. Counter is such a target and
 * records what reached it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;

namespace {

// The target of editor-set listeners: counts what reached it.
class Counter : public Component {
public:
    void Hit() { ++hits; }
    void Value(float v) { last = v; }
    int hits = 0;
    // Holds just the latest value, so a test reads it after the event it cares about.
    float last = 0;
};

class WidgetTest : public UiTest {};

// The events share one counter, so a single zero shows that none of them fired.
TEST_F(WidgetTest, SettingValuesFromCodeRaisesNoChangeEvent) {
    auto& slider = Widget<Slider>("slider");
    auto& toggle = Widget<Toggle>("toggle");
    auto& input = Widget<InputField>("input");
    RectTransform& view = Rect("view", {}, {100, 100});
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    // Content 400 high in a view of 100 leaves 300 to scroll, so the normalized position has a
    // real range.
    scroll.content = &Rect("content", {}, {100, 400}, &view.transform());
    int raised = 0;
    slider.onValueChanged.AddListener(*this, [&](float) { ++raised; });
    toggle.onValueChanged.AddListener(*this, [&](bool) { ++raised; });
    input.onValueChanged.AddListener(*this, [&](const std::string&) { ++raised; });
    input.onEndEdit.AddListener(*this, [&](const std::string&) { ++raised; });
    scroll.onValueChanged.AddListener(*this, [&](Vector2) { ++raised; });

    slider.SetValue(0.5f);
    slider.SetMaxValue(0.25f);  // clamps the value
    slider.SetNormalizedValue(0);
    toggle.SetIsOn(true);
    input.SetText("abc");
    scroll.SetVerticalNormalizedPosition(1);
    EXPECT_EQ(raised, 0);
    // These reads show that the setters took effect; without them, calls that did nothing would
    // pass the silence check too.
    EXPECT_FLOAT_EQ(slider.maxValue(), 0.25f);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(input.text(), "abc");
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
}

TEST_F(WidgetTest, SliderClampsAndRoundsIntoItsBounds) {
    struct Case {
        float min, max;
        bool whole;
        float set, value, normalized;
    };
    // With whole numbers on, the result must be whole and still inside the range: 2.6 in 0..2.5
    // gives 2, because 3 would pass the maximum, and 2 / 2.5 is 0.8. An empty range such as 5..5
    // reads as 0 when normalized instead of dividing by zero. NaN is not taken over, so the
    // earlier 0.5 stays.
    const Case cases[] = {
        {0, 1, false, 2, 1, 1},         {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 10, true, 3.4f, 3, 0.3f},   {0, 10, true, 3.5f, 4, 0.4f},
        {0, 10, true, -1, 0, 0},        {5, 5, false, 7, 5, 0},
        {0, 2.5f, true, 2.6f, 2, 0.8f}, {0, 1, false, NAN, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        auto& slider = Widget<Slider>("slider");
        // Gives the NaN case a known value to keep.
        slider.SetValue(0.5f);
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.normalized) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(WidgetTest, ToggleGroupFromCodeTurnsTheOthersOffSilently) {
    auto& group = Rect("group").gameObject().AddComponent<ToggleGroup>();
    Toggle* toggles[3];
    int raised = 0;
    for (int i = 0; i < 3; ++i) {
        toggles[i] = &Widget<Toggle>("t" + std::to_string(i));
        toggles[i]->SetGroup(&group);
        toggles[i]->onValueChanged.AddListener(*this, [&](bool) { ++raised; });
    }
    toggles[0]->SetIsOn(true);
    // Turning on one member turns off the one that was on, and neither change may reach a
    // listener.
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // With allowSwitchOff unset the group refuses to be left without a toggle that is on, so this
    // call changes nothing.
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->isOn()) << "the group's last toggle that is on stays on";
    group.allowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(raised, 0);

    toggles[1]->SetIsOn(true);
    toggles[0]->SetIsOn(true);
    // Toggle 0 is on when it leaves, so turning on toggle 1 afterwards would switch it off if the
    // group still knew it.
    toggles[0]->SetGroup(nullptr);
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->isOn()) << "out of the group, it is left alone";
}

TEST_F(WidgetTest, InputFieldLimitCountsCodePoints) {
    auto& input = Widget<InputField>("input");
    auto& label = Rect("label").gameObject().AddComponent<Text>();
    input.textComponent = &label;
    input.SetText("你好吗呀");
    // The limit cuts text that is already there and refreshes the label. Each of these characters
    // takes three bytes in UTF-8, so a limit counted in bytes would leave one character instead of
    // three.
    input.SetCharacterLimit(3);
    EXPECT_EQ(input.text(), "你好吗");
    EXPECT_EQ(label.text, "你好吗") << "the label shows the text";
    input.SetText("abcd");
    EXPECT_EQ(input.text(), "abc");
    // A negative limit means none, just as if no limit had been set.
    input.SetCharacterLimit(-2);
    input.SetText("abcd");
    EXPECT_EQ(input.text(), "abcd") << "no limit";
}

TEST_F(WidgetTest, EditorSetListenersRunFirstAndStayOnRemoveAll) {
    auto& button = Widget<Button>("button");
    auto& counter = button.gameObject().AddComponent<Counter>();
    std::vector<std::string> order;
    button.onClick.AddListener(*this, [&] { order.push_back("code"); });
    // Added second but expected to run first. The target arrives as a parameter, so the listener
    // depends on no captured pointer to it.
    button.onClick.AddPersistentListener(counter, [&order](Counter& c) {
        c.Hit();
        order.push_back("editor");
    });
    // Naming the target and method, unlike passing a lambda, allows this one listener to be
    // removed by the same pair later.
    button.onClick.AddListener(&counter, &Counter::Hit);
    button.onClick.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"editor", "code"}));
    // One hit from the persistent listener and one from the member function; the latter adds
    // nothing to `order`, which therefore has two entries.
    EXPECT_EQ(counter.hits, 2);

    button.onClick.RemoveListener(&counter, &Counter::Hit);
    button.onClick.RemoveAllListeners();
    button.onClick.Invoke();
    EXPECT_EQ(counter.hits, 3) << "only the editor-set listener is left";
    EXPECT_EQ(button.onClick.PersistentListenerCount(), 1u);

    // The reference `counter` is dead from here on, so the check goes by `order`, which stays at
    // the three entries it had after the second Invoke.
    scene().Destroy(counter);
    button.onClick.Invoke();
    EXPECT_EQ(order.size(), 3u) << "a listener whose target died is skipped";
}

TEST_F(WidgetTest, ClonedWidgetsCopyTheirDataAndPointIntoTheCopy) {
    auto panel = Prototype::Make("Panel", [](SceneObject& root) {
        Scene& store = root.scene();
        RectTransform::Of(root).SetSizeDelta({600, 400});
        auto& counter = root.AddComponent<Counter>();
        // Builds a 120 x 40 child of the template, pinned by anchors and pivot to the panel's top
        // left corner; `at` is measured from there, so y runs negative downwards.
        auto make = [&](const char* name, Vector2 at) -> SceneObject& {
            SceneObject& o = store.CreateObject(name, &root.transform());
            RectTransform& rt = RectTransform::Of(o);
            rt.SetAnchors({0, 1}, {0, 1});
            rt.SetPivot({0, 1});
            rt.SetSizeDelta({120, 40});
            rt.SetAnchoredPosition(at);
            o.AddComponent<Image>().color = Color(1, 0, 0, 1);
            return o;
        };
        auto& ok = make("ok", {10, -10}).AddComponent<Button>();
        auto& back = make("back", {10, -60}).AddComponent<Button>();
        ok.navigation.mode = Navigation::Mode::Explicit;
        // A link between two objects of the same tree, which the clone must redirect to its own
        // "back".
        ok.navigation.selectOnDown = &back;
        ok.onClick.AddPersistentListener(counter, &Counter::Hit);
        auto& slider = make("volume", {200, -10}).AddComponent<Slider>();
        // The maximum goes first, because SetValue clamps to the bounds in force at the time of
        // the call.
        slider.SetMaxValue(10);
        slider.SetWholeNumbers(true);
        slider.SetValue(7);
        slider.onValueChanged.AddPersistentListener(counter, &Counter::Value);
        auto& trigger = make("trigger", {200, -60}).AddComponent<EventTrigger>();
        trigger.Add(EventTriggerType::Submit).AddPersistentListener(counter, [](Counter& c, BaseEventData&) {
            c.Hit();
        });
        auto& group = root.AddComponent<ToggleGroup>();
        auto& toggle = make("toggle", {400, -10}).AddComponent<Toggle>();
        toggle.SetGroup(&group);
        toggle.SetIsOn(true);
        // Invoked on the copy further down; if the clone carried this listener along, the test
        // would fail there.
        root.AddComponent<Button>().onClick.AddListener(
            root, [] { FAIL() << "listeners added by code stay behind"; });
    });

    SceneObject& copy = scene().Instantiate(panel->Root(), &canvas->transform());
    auto* counter = copy.GetComponent<Counter>();
    auto* ok = copy.transform().Find("ok")->gameObject().GetComponent<Button>();
    auto* back = copy.transform().Find("back")->gameObject().GetComponent<Button>();
    auto* slider = copy.transform().Find("volume")->gameObject().GetComponent<Slider>();
    auto* trigger = copy.transform().Find("trigger")->gameObject().GetComponent<EventTrigger>();
    auto* toggle = copy.transform().Find("toggle")->gameObject().GetComponent<Toggle>();
    // Stops the test before a component that was not copied is dereferenced below.
    ASSERT_TRUE(counter && ok && back && slider && trigger && toggle);

    EXPECT_EQ(ok->navigation.selectOnDown.Get(), back) << "the link points at the copy's button";
    EXPECT_EQ(toggle->group(), copy.GetComponent<ToggleGroup>());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(slider->value(), 7);
    EXPECT_TRUE(slider->wholeNumbers());
    const RectTransform& rt = *ok->GetComponent<RectTransform>();
    EXPECT_EQ(rt.anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{10, -10}));
    EXPECT_EQ(rt.size(), (Vector2{120, 40}));
    EXPECT_EQ(ok->GetComponent<Image>()->color, Color(1, 0, 0, 1));

    ok->onClick.Invoke();
    slider->onValueChanged.Invoke(3);
    BaseEventData data;
    trigger->OnSubmit(data);
    copy.GetComponent<Button>()->onClick.Invoke();
    // The button and the trigger give one hit each; the slider's event goes to `last`, and the
    // copy's root button has no listener to call.
    EXPECT_EQ(counter->hits, 2) << "editor-set listeners reach the copy's target";
    EXPECT_FLOAT_EQ(counter->last, 3);
    EXPECT_EQ(panel->Root().GetComponent<Counter>()->hits, 0) << "and not the template's";
}

}  // namespace
