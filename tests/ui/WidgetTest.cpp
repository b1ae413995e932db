// The shared widgets: the game's button and its sounds, list entries and their clones, item cells
// whose latest icon wins, the diamond label, the limited size fitter, drags passed to the list, the
// shake button, language texts, and controls set from code.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Texture2D.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/Mutilang.h"
#include "game/input/DeviceShakeButton.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/ContentSizeFitterWithLimit.h"
#include "game/ui/DiamondBalance.h"
#include "game/ui/DiamondCountTip.h"
#include "game/ui/EventTriggerEx.h"
#include "game/ui/ItemIcon.h"
#include "game/ui/MutilangText.h"
#include "tests/ui/UiGameFixture.h"

using namespace uigame;
using game::ButtonAudioType;
using game::ButtonEx;

namespace {

class WidgetTest : public UiGameTest {
protected:
    // ChildWidget adds an Image before the widget itself, so the tests below can fetch a cell's
    // image with GetComponent. The widget hangs straight under the main canvas, with no panel
    // opened, and by default sits at the centre, so two widgets made with the default position
    // overlap.
    template <class W>
    W& Widget(const std::string& name, Vector2 position = {}, Vector2 size = {100, 100}) {
        return ChildWidget<W>(canvas->gameObject(), name, position, size);
    }
    bool Sounding(const game::AudioObject& a) const { return a.isPlaying; }
};

// The tap comes first because it also selects the button, which is how the later submit finds it.
// A tap must raise three things in a fixed order: the select event, the onClick listeners, then
// OnClickEvent. The submit raises onClick alone, and as the sound stays silent with it, code that
// needs both must not rely on onClick.
TEST_F(WidgetTest, APointerClickRaisesTheClickEventAndItsSoundASubmitOnlyTheButtonsListeners) {
    const struct {
        ButtonAudioType type;
        bool common, close;
    } cases[] = {{ButtonAudioType::common, true, false},
                 {ButtonAudioType::close, false, true},
                 {ButtonAudioType::custom, false, false},
                 {ButtonAudioType::Null, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto& button = Widget<ButtonEx>("button");
        button.buttonAudioType = c.type;
        button.onClick.AddListener(*this, [this] { rec.Add("listener"); });
        button.OnClickEvent.Add(*this, [this] { rec.Add("click event"); });
        button.OnSelectEvent.Add(*this, [this] { rec.Add("selected"); });
        // Sounding reads isPlaying, which an earlier case may have left true. Without these stops
        // the close case could still see the common sound of the case before it.
        gm->usefulAssets.buttonClickCommon.Stop();
        gm->usefulAssets.buttonClickClose.Stop();

        TapOn(button);
        EXPECT_EQ(Take(), (Events{"selected", "listener", "click event"}));
        EXPECT_EQ(Sounding(gm->usefulAssets.buttonClickCommon), c.common);
        EXPECT_EQ(Sounding(gm->usefulAssets.buttonClickClose), c.close);

        // Stopped again so that a sound heard after the submit could only come from the submit,
        // not from the tap above.
        gm->usefulAssets.buttonClickCommon.Stop();
        gm->usefulAssets.buttonClickClose.Stop();
        feed->PressSubmit();
        Frame();
        EXPECT_EQ(Take(), Events{"listener"}) << "a submit";
        EXPECT_FALSE(Sounding(gm->usefulAssets.buttonClickCommon));
        EXPECT_FALSE(Sounding(gm->usefulAssets.buttonClickClose));

        // Press and release get a frame each, so that IsDown can be read while the pointer is
        // still held. Together they make another click, whose records the Take below drops;
        // otherwise they would show up in the next case's first comparison.
        feed->PressPointer(CenterOf(button));
        Frame();
        EXPECT_TRUE(button.IsDown());
        feed->ReleasePointer();
        Frame();
        EXPECT_FALSE(button.IsDown());
        Take();
        // The next case puts its button at the same place, so this one has to go or the two would
        // compete for the tap.
        scene().Destroy(button.gameObject());
    }
}

TEST_F(WidgetTest, AnEntryRaisesOneClickPerClickHoweverOftenEnabledAndAClonesItsOwn) {
    // Built as a template is, inactive, so it wakes with its slots filled.
    RectTransform& rt = Child(canvas->gameObject(), "entry", {-300, 0});
    rt.gameObject().SetActive(false);
    auto& entry = rt.gameObject().AddComponent<game::CommonUIItem>();
    entry.button = &ChildWidget<ButtonEx>(entry.gameObject(), "button");
    rt.gameObject().SetActive(true);
    // Each round enables the entry twice, once as a component and once through its object. With
    // the first activation that makes eleven enables, so an entry that subscribed to its button
    // each time without dropping the old subscription would record eleven clicks for one tap.
    for (int i = 0; i < 5; ++i) {
        entry.SetEnabled(false);
        entry.SetEnabled(true);
        entry.gameObject().SetActive(false);
        entry.gameObject().SetActive(true);
    }
    entry.OnClickEvent.Add(*this,
                           [this](game::CommonUIItem& e) { rec.Add("clicked " + e.gameObject().name()); });
    entry.OnSelectEvent.Add(*this,
                            [this](game::CommonUIItem& e) { rec.Add("selected " + e.gameObject().name()); });
    TapOn(*entry.button);
    EXPECT_EQ(Take(), (Events{"selected entry", "clicked entry"}));

    // The clone is taken after the original has its listeners, to show that these stay behind. It
    // is moved to x = 300, clear of the original at -300. Only a click listener is added to it, so
    // the single record also proves that the original's select listener did not come along.
    SceneObject& copy = scene().Instantiate(entry.gameObject(), entry.transform().Parent());
    copy.SetName("copy");
    copy.GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
    auto& clone = *copy.GetComponent<game::CommonUIItem>();
    // The entry's button reference must point into the copy. If it still pointed at the original's
    // button, taps on the clone would be answered by the wrong entry.
    EXPECT_EQ(clone.button->transform().Parent(), &copy.transform());
    clone.OnClickEvent.Add(*this,
                           [this](game::CommonUIItem& e) { rec.Add("clicked " + e.gameObject().name()); });
    TapOn(*clone.button);
    EXPECT_EQ(Take(), Events{"clicked copy"}) << "the clone's own button, the clone's own event";
}

// Covers loads that overlap: a cell can be given a new config before the icon of the last one has
// arrived, and arrival order need not match request order.
TEST_F(WidgetTest, AnItemCellShowsTheIconOfItsLatestRequest) {
    auto item = [](const std::string& id, const std::string& icon) {
        auto config = std::make_shared<game::BagItemConfig>();
        config->id = id;
        config->iconPath = icon;
        return std::shared_ptr<const game::BagItemConfig>(config);
    };
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    for (const char* address : {"Icon/a", "Icon/b", "Icon/c"}) {
        sprites[address] = std::make_shared<Sprite>();
        sprites[address]->name = address;
        Assets::Register<Sprite>(address, sprites[address]);
    }
    // The loads end in the order given by their frames.
    const struct { int a, b, c; } orders[] = {{3, 2, 1}, {1, 2, 3}, {2, 3, 1}};
    // In order 321 the wanted icon C arrives first and the outdated B and A come after it, so they
    // must not overwrite it. In 123 the outdated ones arrive first and must not be shown early or
    // counted. In 231 C is first again, with A before B.
    for (const auto& order : orders) {
        SCOPED_TRACE(std::to_string(order.a) + std::to_string(order.b) + std::to_string(order.c));
        Assets::SetLoadFrames("Icon/a", order.a);
        Assets::SetLoadFrames("Icon/b", order.b);
        Assets::SetLoadFrames("Icon/c", order.c);
        auto& cell = Widget<game::ItemIcon>("cell");
        cell.image = cell.GetComponent<Image>();
        cell.nameText = &ChildWidget<Text>(cell.gameObject(), "name");
        cell.count = &ChildWidget<Text>(cell.gameObject(), "count");
        int arrived = 0;
        cell.LoadSpriteOver.Add(*this, [&arrived] { ++arrived; });
        cell.SetConfig(item("A", "Icon/a"));
        cell.SetConfig(item("B", "Icon/b"));
        cell.SetConfig(item("C", "Icon/c"));
        EXPECT_FALSE(cell.image->enabled()) << "hidden while it loads";
        // One frame more than the slowest load takes, so every outdated icon has had its chance to
        // land before the checks. LoadSpriteOver must then have been raised once for three
        // requests, for the icon that counts.
        Frames(4);
        EXPECT_EQ(cell.image->sprite, sprites["Icon/c"]);
        EXPECT_TRUE(cell.image->enabled());
        EXPECT_EQ(arrived, 1);
        EXPECT_EQ(cell.nameText->text, "ItemName_C");
        scene().Destroy(cell.gameObject());
    }

    // An empty address leaves the image to the request before it; the name and count change.
    Assets::SetLoadFrames("Icon/a", 2);
    auto& cell = Widget<game::ItemIcon>("cell");
    cell.image = cell.GetComponent<Image>();
    cell.nameText = &ChildWidget<Text>(cell.gameObject(), "name");
    cell.count = &ChildWidget<Text>(cell.gameObject(), "count");
    cell.SetConfig(item("A", "Icon/a"));
    cell.SetCount(12);
    EXPECT_EQ(cell.count->text, "×12");
    // SetConfig clears the count, so a caller sets the count after the config. The empty address
    // starts no load and does not cancel the one under way: two frames later the image shows the
    // icon of A while itemConfig is already Plain.
    cell.SetConfig(item("Plain", ""));
    EXPECT_EQ(cell.nameText->text, "ItemName_Plain");
    EXPECT_EQ(cell.count->text, "");
    Frames(2);
    EXPECT_EQ(cell.image->sprite, sprites["Icon/a"]);
    EXPECT_TRUE(cell.image->enabled());
    EXPECT_EQ(cell.itemConfig->id, "Plain");

    // A load that fails leaves the image hidden.
    Assets::SetFailing("Icon/b", true);
    cell.SetConfig(item("B", "Icon/b"));
    Frames(2);
    EXPECT_FALSE(cell.image->enabled());
}

// Setting amount tells nobody; a test raises changed itself, which lets it pick the moment at
// which the labels read the new value.
class FakeWallet : public game::DiamondBalance {
public:
    std::int64_t amount = 0;
    game::VoidNullFunction changed;
    std::int64_t DiamondAmount() const override { return amount; }
    game::VoidNullFunction& DiamondChangeEvent() override { return changed; }
};

TEST_F(WidgetTest, EveryDiamondLabelFollowsTheWallet) {
    auto wallet = std::make_shared<FakeWallet>();
    wallet->amount = 7;
    // The wallet is in place before any label is made, so that the labels find it when they start
    // in the frame below.
    gm->diamondBalance = wallet;
    std::vector<game::DiamondCountTip*> labels;
    for (const char* name : {"one", "two"}) {
        auto& label = Widget<game::DiamondCountTip>(name);
        label.text = &label.gameObject().AddComponent<Text>();
        labels.push_back(&label);
    }
    auto& bare = Widget<game::DiamondCountTip>("no text");
    Frame();
    for (auto* label : labels) EXPECT_EQ(label->text->text, "7");
    // Cut to 32 bits this amount would read 410065408, so the check fails if any step between
    // wallet and label narrows it.
    wallet->amount = 9'000'000'000;  // past 32 bits
    wallet->changed.Raise();
    for (auto* label : labels) EXPECT_EQ(label->text->text, "9000000000");
    // Destroyed labels must take their listeners off the wallet, which outlives them; a listener
    // left behind would be called on a dead label by the next raise. Of the three labels one
    // remains, hence the count of 1. The label without a text has sat through the raise above, so
    // a null text must be tolerated.
    scene().Destroy(labels[0]->gameObject());
    scene().Destroy(bare.gameObject());
    wallet->amount = 3;
    wallet->changed.Raise();
    EXPECT_EQ(labels[1]->text->text, "3");
    EXPECT_EQ(wallet->changed.ListenerCount(), 1u);
}

TEST_F(WidgetTest, ALimitedFitterHoldsItsSizeAtTheLimit) {
    SceneObject& label = scene().CreateObject("label", &canvas->transform());
    RectTransform::Of(label);
    auto& text = label.AddComponent<Text>();
    text.fontSize = 20;
    text.enableWordWrapping = false;
    text.text = std::string(65, 'a');  // 650 wide
    auto& fitter = label.AddComponent<game::ContentSizeFitterWithLimit>();
    fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The setter lays the label out at once: the width is checked before any frame has run. The
    // text wants 650 and the limit in force is 500, so the label gets 500.
    fitter.SetLimitWidth(true);
    EXPECT_FLOAT_EQ(label.GetComponent<RectTransform>()->rect().width, 500);
    Frame();  // the frame's layout pass keeps the limit
    EXPECT_FLOAT_EQ(label.GetComponent<RectTransform>()->rect().width, 500);
    fitter.SetLimitWidth(false);
    EXPECT_FLOAT_EQ(label.GetComponent<RectTransform>()->rect().width, 650);
    fitter.SetMaxWidth(600);
    fitter.SetLimitWidth(true);
    EXPECT_FLOAT_EQ(label.GetComponent<RectTransform>()->rect().width, 600);
    // Writing the field bypasses the setter, so the new width is there only after the next frame,
    // unlike the changes above.
    fitter.maxWidth = 550;
    Frame();  // a limit set directly is laid out at the next frame
    EXPECT_FLOAT_EQ(label.GetComponent<RectTransform>()->rect().width, 550);
}

// A widget that handles drags itself would normally keep them from the ScrollRect around it. Both
// must get them here: the entry's own trigger fires and the list moves too.
TEST_F(WidgetTest, DragsOnAnEntryWithTriggerEntriesStillScrollItsList) {
    RectTransform& view = Child(canvas->gameObject(), "view", {}, {400, 400});
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    RectTransform& items = Child(view.gameObject(), "items", {}, {400, 1200});
    scroll.content = &items;
    auto& entry = ChildWidget<game::EventTriggerEx>(items.gameObject(), "entry");
    entry.Add(EventTriggerType::Drag).AddListener(*this, [this](BaseEventData&) { rec.Add("entry drag"); });
    Frame();  // the entry finds its list
    const float before = items.transform().position().y;
    feed->PressPointer(CenterOf(entry));
    Frame();
    // Five steps of 20 move the pointer 100 up in all, and the list must follow by the same 100.
    // The items are 1200 high in a view of 400, which leaves 400 of travel either way, so the end
    // of the list does not cut the movement short.
    for (int i = 1; i <= 5; ++i) {
        feed->MovePointer(CenterOf(view) + Vector2{0, 20.0f * static_cast<float>(i)});
        Frame();
    }
    feed->ReleasePointer();
    Frame();
    EXPECT_FALSE(rec.Events().empty());
    EXPECT_EQ(rec.Events().front(), "entry drag");
    EXPECT_FLOAT_EQ(items.transform().position().y - before, 100);
}

TEST_F(WidgetTest, AShakeButtonPlaysItsHapticWhenThePointerGoesDownOnIt) {
    auto& button = Widget<Button>("button");
    button.gameObject().AddComponent<game::DeviceShakeButton>().hapticType = HapticType::MediumImpact;
    // This tap lands near the corner of the screen, far from the button at the centre, and must
    // play nothing. The exact list after the second tap then shows one haptic for one press.
    feed->Tap({10, 10});
    Frame();
    EXPECT_TRUE(Haptics::Played().empty());
    TapOn(button);
    EXPECT_EQ(Haptics::Played(), std::vector<HapticType>{HapticType::MediumImpact});
}

TEST_F(WidgetTest, ALanguageTextFillsItsWidgetWhenTheSceneStarts) {
    gm->usefulAssets.langAsset = std::make_shared<TextAsset>(
        "lang", R"([{"key": "开始", "cn": "开始游戏"}, {"key": "关卡", "cn": "第{0}关"}])");
    const struct {
        const char *key, *args, *shown;
    } cases[] = {{"开始", "", "开始游戏"}, {"关卡", "3", "第3关"}, {"没有", "", "没有"}};
    // The second case fills {0} from args, giving 第3关. The third key is not in the table, and the
    // label then shows the key itself. Key and args are set before the frame in which the label
    // starts, since that is when the text is filled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto& label = Widget<game::MutilangText>("label");
        label.Text = &label.gameObject().AddComponent<Text>();
        label.Key = c.key;
        label.args = c.args;
        Frame();
        EXPECT_EQ(label.Text->text, c.shown);
    }
}

TEST_F(WidgetTest, APanelSettingItsControlsFromCodeRaisesNoChangeEvent) {
    RegisterPanel("Settings", [](TestPanel&, SceneObject& content) {
        ChildWidget<Toggle>(content, "toggle", {-200, 0});
        ChildWidget<Slider>(content, "slider", {0, 0});
        ChildWidget<InputField>(content, "field", {200, 0});
    });
    TestPanel& panel = Open("Settings");
    // Opening the panel records its show; this drops it so that the emptiness check below sees
    // control events only.
    Take();
    auto& toggle = Find<Toggle>(panel, "content/toggle");
    auto& slider = Find<Slider>(panel, "content/slider");
    auto& field = Find<InputField>(panel, "content/field");
    toggle.onValueChanged.AddListener(*this, [this](bool) { rec.Add("toggle"); });
    slider.onValueChanged.AddListener(*this, [this](float) { rec.Add("slider"); });
    field.onValueChanged.AddListener(*this, [this](const std::string&) { rec.Add("field"); });
    field.onEndEdit.AddListener(*this, [this](const std::string&) { rec.Add("field end"); });
    toggle.SetIsOn(true);
    slider.SetValue(0.75f);
    field.SetText("saved");
    EXPECT_TRUE(Take().empty());
    // The tap proves that the listeners do work, so the silence above was not for want of a
    // connection. It also turns the toggle off, which shows that SetIsOn(true) had really taken
    // effect.
    TapOn(toggle);
    EXPECT_EQ(Take(), Events{"toggle"});
    EXPECT_FALSE(toggle.isOn());
}

}  // namespace
