/*
 * Drives the pause panel with taps, key presses and real frames, and checks what it leaves behind
 * in the game. The fixture starts the game with a chosen set of start-up steps, fills the scene
 * with a player and save points, and registers the panel and the tip. Tests then either hold on to
 * an open panel, to look at its menu, sliders and toggle, or send one command line through a panel
 * that closes itself. Since a command's panel is gone by the time its effect is checked, results
 * are read from the player, the bag, the save points, the log and the saved data. Settings are
 * compared both live and as stored, because a change has to reach both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputDevice.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/actors/PlayerValue.h"
#include "game/core/GM.h"
#include "game/items/BagSystem.h"
#include "game/save/SaveManager.h"
#include "game/save/SettingData.h"
#include "game/screens/PanelTemplates.h"
#include "game/screens/PausePanel.h"
#include "game/ui/TextTipPanel.h"
#include "game/world/SaveBuildManager.h"
#include "tests/support/game/GameTest.h"

using namespace engine;
using game::GameState;
using game::PausePanel;

namespace {

// The tags make the item commands distinguishable: "装备" must add the first three items and no
// others, and "给类型 剧情" only the last. The two materials are the ones that "资源" hands out.
constexpr const char* kItemTable = R"([
    {"id": "旧卫衣", "itemType": 1, "tag": "装备"},
    {"id": "旧木刀", "itemType": 1, "tag": "装备"},
    {"id": "旧戒指", "itemType": 1, "tag": "装备"},
    {"id": "兽骨", "tag": "材料,素材", "overlayCount": true},
    {"id": "日光石", "tag": "材料,素材", "overlayCount": true},
    {"id": "火种", "tag": "剧情", "overlayCount": true}
])";
// The same ids as in the table above. BagCounts looks at these alone, so an item added to the
// table but not here could enter the bag without a test noticing.
const char* const kIds[] = {"旧卫衣", "旧木刀", "旧戒指", "兽骨", "日光石", "火种"};

// The start-up steps that the pause panel reaches: audio, the save store, the panel manager, the
// settings (new), the save points, the player's values, the bag and the player, the world state.
const game::StartupSteps kPauseSteps{
    game::StartupStep::PoolsAndAudio,    game::StartupStep::SaveStore,  game::StartupStep::AssetsAndPanels,
    game::StartupStep::Settings,         game::StartupStep::OwnerFlags, game::StartupStep::SavePoints,
    game::StartupStep::PlayerValues,     game::StartupStep::Bag,        game::StartupStep::Player,
    game::StartupStep::FirstRunSettings, game::StartupStep::WorldState};

// A 1920 x 1080 screen, the game manager with the steps above, the game's interface (its event
// system fed by hand), the tip panel, two save points (one never used) and the player with 100
// health, damage 10 and move speed 5. Frames are 1/64 s of real time.
class PausePanelTest : public testsupport::GameTest {
protected:
    // The order matters: the tip and the panel template are registered before the run starts, and
    // Build fills the scene as part of that start. The change counter is attached after the first
    // frame, so changes raised while starting are not counted.
    void SetUp() override {
        Screen::SetResolution(1920, 1080, false);
        RegisterEmptyEquipmentTemplate();
        // A small tip panel with just the parts it is given here: content to move, a group to fade
        // and a text. Refused commands ask for this panel, and the tests read the tip's words from
        // the log.
        Assets::Register(game::UIManager::PanelAddress("TextTipPanel"),
                         Prototype::Make("TextTipPanel", [](SceneObject& root) {
                             auto& tip = root.AddComponent<game::TextTipPanel>();
                             SceneObject& content = root.scene().CreateObject("content", &root.transform());
                             tip.contentForTween = &ui::RectTransform::Of(content);
                             tip.canvasGroupForTween = &content.AddComponent<ui::CanvasGroup>();
                             tip.text = &content.AddComponent<ui::Text>();
                         }));
        game::UIManager::RegisterPanelTemplate(game::PausePanel::kPanelName, game::PausePanelTemplate);
        StartRun({.steps = kPauseSteps, .interface = true}, [this](Scene& s) { Build(s); });
        manager = gameUi.manager;
        feed = gameUi.feed;
        Frame();  // the start: Gaming
        gm->OnSettingChange.Add(*this, [this] { ++settingChanges; });
    }
    // Runs while the game starts, with the manager already there but the first frame still to
    // come. It supplies the item table, an empty language table, the save points and the player
    // with its values and controller.
    void Build(Scene& s) {
        gm->usefulAssets.bagItemMap = std::make_shared<TextAsset>("items", kItemTable);
        gm->usefulAssets.langAsset = std::make_shared<TextAsset>("lang", "[]");
        // The object's name is the key under which a save point is later looked up and stored, so
        // these names must match those in the teleport test.
        for (const char* name : {"初始之地", "北方营地"})
            s.CreateObject(name).AddComponent<game::SaveBuild>();

        SceneObject& p = s.CreateObject("Player");
        p.AddComponent<CharacterController>();
        value = &p.AddComponent<game::PlayerValue>();
        value->maxHealth = 100;
        value->damage = 10;
        value->moveSpeed = 5;
        player = &p.AddComponent<game::PlayerActor>();
        player->actorValue = value;
        player->actorController = &p.AddComponent<game::PlayerController>();
        gm->playerActor = player;
    }

    // Opens the pause panel and lets its entrance (0.2 s) end.
    PausePanel& Open() {
        // The panel is not there yet when the show call returns; one frame passes before it is
        // looked up. The 16 frames after that last 16 / 64 = 0.25 s, a little more than the
        // entrance.
        manager->ShowUIPanel(PausePanel::kPanelName);
        Frame();
        PausePanel* panel = manager->GetUIPanel<PausePanel>(PausePanel::kPanelName);
        EXPECT_NE(panel, nullptr);
        Frames(16);
        return *panel;
    }
    bool PanelGone() const { return manager->GetUIPanel<PausePanel>(PausePanel::kPanelName) == nullptr; }
    template <class T = Component>
    T& Widget(PausePanel& panel, const std::string& name) {
        // Looks a widget up by its name inside the panel. The default type is enough when the
        // widget is only going to be tapped; name a type to use its members.
        Transform* t = panel.transform().Find(name);
        T* found = t ? t->gameObject().GetComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Opens the panel, writes `line` on the command line and presses the run button; then the close
    // animation (0.1 s) and the tip's load take their frames.
    void Enter(const std::string& line) {
        // Each call goes through a new panel, which the command itself closes, so no reference to
        // the panel may be kept afterwards. The 10 frames last about 0.16 s, longer than the close
        // animation.
        PausePanel& panel = Open();
        panel.cheatInput->SetText(line);
        TapOn(Widget(panel, "cheatButton"));
        Frames(10);
    }
    game::BagBase& Bag() { return *gm->bagSystem->GetContainer("Bag"); }
    // Holds an entry for each known id, with 0 for an item the bag lacks. A later lookup by id
    // therefore always finds one.
    std::map<std::string, int> BagCounts() {
        std::map<std::string, int> counts;
        for (const char* id : kIds) counts[id] = Bag().GetCount(id);
        return counts;
    }
    // Reads the settings back from the save store. Settings() gives the live object, so comparing
    // the two tells a change that was saved from one that was only made in memory.
    static json::Json StoredSettings() { return game::SaveManager::Load("Setting", "data"); }
    game::SettingData& Settings() { return *game::SettingData::Of(*gm); }

    game::UIManager* manager = nullptr;
    ui::UIInputFeed* feed = nullptr;
    game::PlayerValue* value = nullptr;
    game::PlayerActor* player = nullptr;
    int settingChanges = 0;  // each apply raises the change twice
};

TEST_F(PausePanelTest, OpeningPausesOnRealTimeAndClosingResumesAndDestroysThePanel) {
    manager->ShowUIPanel(PausePanel::kPanelName);
    Frame();
    // Read once the panel has stopped the clock. The later comparison is exact, because scaled
    // time must not move at all during the entrance.
    const double scaledBefore = Time::time();
    PausePanel& panel = *manager->GetUIPanel<PausePanel>(PausePanel::kPanelName);
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(gm->hideHud->Value());
    Transform& menu = panel.buttonParent->transform();
    EXPECT_NEAR(menu.localScale().x, 0.3f, 1e-4f);
    // The angle may come back as 290 instead of -70. The remainder brings it into the range from
    // -180 to 180: 290 - 360 = -70.
    EXPECT_NEAR(std::remainder(menu.eulerAngles().z, 360.0f), -70, 1e-2f);

    // The menu's entrance runs on real time while the game stands still.
    Frames(77);  // 1.2 s
    EXPECT_NEAR(menu.localScale().x, 1, 1e-4f);
    EXPECT_NEAR(std::remainder(menu.eulerAngles().z, 360.0f), 0, 1e-2f);
    EXPECT_EQ(Time::time(), scaledBefore);

    // The game resumes inside this call, before the close animation has run. The panel itself
    // lives on for that animation, which is why its content can still be measured; 8 frames, 0.125
    // s, are then enough for it to go.
    panel.Close();
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(gm->hideHud->Value());
    EXPECT_NEAR(panel.contentForTween->transform().localScale().x, 0.85f, 1e-4f) << "snaps smaller at once";
    Frames(8);
    EXPECT_TRUE(PanelGone());

    // "Back" closes a new one the same way.
    Open();
    EXPECT_EQ(gm->currentGameState, GameState::Pause);
    // Held down for one frame and then released, so that the panel sees a single press.
    Keyboard::current()->key(Key::Escape).Press();
    Frame();
    Keyboard::current()->key(Key::Escape).Release();
    EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    Frames(8);
    EXPECT_TRUE(PanelGone());
}

TEST_F(PausePanelTest, SlidersShowTheVolumesAndSaveOnlyWhenMovedOrClosed) {
    // Set and saved before the panel opens, so the sliders must take these values from the
    // settings and not from their own defaults.
    Settings().soundVolume = 0.25;
    Settings().musicVolume = 0.75;
    Settings().Save();
    PausePanel& panel = Open();
    EXPECT_EQ(panel.audioSlider->value(), 0.25f);
    EXPECT_EQ(panel.musicSlider->value(), 0.75f);
    manager->ShowUIPanel(PausePanel::kPanelName);  // shown again while open
    Frame();
    // Showing an open panel again must not subscribe a second time, or one move of the slider
    // would be applied twice.
    EXPECT_EQ(panel.musicSlider->onValueChanged.ListenerCount(), 1u);

    // Values set from code raise nothing: nothing is saved.
    panel.audioSlider->SetValue(0.1f);
    panel.musicSlider->SetValue(0.9f);
    EXPECT_EQ(settingChanges, 0);
    EXPECT_EQ(StoredSettings()["musicVolume"], 0.75);

    // Moving the music slider takes both sliders' values.
    TapOn(*panel.musicSlider);
    EXPECT_EQ(StoredSettings()["musicVolume"], 0.5);
    // The slider holds a float, and 0.1f widened to double is not the double 0.1. The expected
    // value is widened the same way, so that the exact comparison holds.
    EXPECT_EQ(StoredSettings()["soundVolume"], static_cast<double>(0.1f));
    EXPECT_EQ(settingChanges, 2);
    // Moving the sound slider applies at once as well.
    panel.musicSlider->SetValue(0.2f);
    TapOn(*panel.audioSlider);
    EXPECT_EQ(StoredSettings()["soundVolume"], 0.5);
    EXPECT_EQ(StoredSettings()["musicVolume"], static_cast<double>(0.2f));

    // A change that no event reported is saved at the close.
    panel.audioSlider->SetValue(0.3f);
    // Counted afresh, so the 2 below stand for the one apply made by closing.
    settingChanges = 0;
    panel.Close();
    EXPECT_EQ(StoredSettings()["soundVolume"], static_cast<double>(0.3f));
    EXPECT_EQ(Settings().soundVolume, static_cast<double>(0.3f));
    EXPECT_EQ(settingChanges, 2);
}

TEST_F(PausePanelTest, TheDayNightToggleFlipsTheSettingAndAppliesItAtOnce) {
    PausePanel& first = Open();
    ui::Toggle& toggle = *first.dayNightButton;
    EXPECT_FALSE(toggle.isOn());
    TapOn(toggle);
    EXPECT_TRUE(Settings().dayNightButton);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(StoredSettings()["dayNightButton"], true);
    EXPECT_EQ(settingChanges, 2) << "the main screen hears of it at once";
    first.Close();
    // Lets the first panel disappear, so that the next Open builds a new one that has to read the
    // setting for itself.
    Frames(8);

    PausePanel& second = Open();
    EXPECT_TRUE(second.dayNightButton->isOn()) << "a new panel mirrors the setting";
    // Called directly, without a tap that could have moved the toggle beforehand. The handler has
    // to flip the setting and bring the toggle into line by itself.
    second.OnClickDayNightButton();
    EXPECT_FALSE(Settings().dayNightButton);
    EXPECT_FALSE(second.dayNightButton->isOn());
    EXPECT_EQ(StoredSettings()["dayNightButton"], false);
}

// Runs each line through a panel of its own and compares bag, health, tip and log with the table.
// A wrong command or a wrong number of arguments gives a tip; an argument that cannot be used,
// such as a word for a number or an unknown item, gives a logged error. In both cases nothing is
// added or healed.
TEST_F(PausePanelTest, EachCommandRunsOnceWithItsArgumentAndAnythingElseIsRefusedWithATip) {
    using Counts = std::map<std::string, int>;
    const Counts none;
    const Counts allOne = {{"旧卫衣", 1}, {"旧木刀", 1}, {"旧戒指", 1},
                           {"兽骨", 1},   {"日光石", 1}, {"火种", 1}};
    // Health shows the limits: 50 - 30 = 20, 50 + 25 = 75 for "2.5e1", and 50 + 500 stops at 100.
    // Spaces count: "给10 " has an empty argument and is treated as having none, while two spaces
    // before the item make one argument too many. A command that takes no argument, like "资源",
    // ignores one that is given, and an empty line does nothing.
    const struct {
        const char* line;
        // The rise in count for each item that changed. An empty map demands that the bag stays
        // exactly as it was.
        Counts added;
        float health;       // from 50
        const char* tip;    // the tip shown, or none
        const char* error;  // an error logged, or none
    } cases[] = {
        {"加血 -30", none, 20, nullptr, nullptr},
        {"加血 +500", none, 100, nullptr, nullptr},
        {"加血 2.5e1", none, 75, nullptr, nullptr},
        {"加血 多", none, 50, nullptr, "加血 needs a decimal number"},
        {"加血 nan", none, 50, nullptr, "加血 needs a decimal number"},
        {"加血", none, 50, "命令加血需要一个参数", nullptr},
        {"给 兽骨", {{"兽骨", 1}}, 50, nullptr, nullptr},
        {"给 无名", none, 50, nullptr, "不存在的物品id无名"},
        {"给10 兽骨", {{"兽骨", 10}}, 50, nullptr, nullptr},
        {"给10 ", none, 50, "命令给10需要一个参数", nullptr},
        {"资源 多余", {{"兽骨", 100}, {"日光石", 100}}, 50, nullptr, nullptr},
        {"装备", {{"旧卫衣", 1}, {"旧木刀", 1}, {"旧戒指", 1}}, 50, nullptr, nullptr},
        {"给类型 剧情", {{"火种", 1}}, 50, nullptr, nullptr},
        {"给类型 all", allOne, 50, nullptr, nullptr},
        {"给类型", none, 50, "命令给类型需要一个参数", nullptr},
        {"评价", none, 50, nullptr, nullptr},
        {"登录 x", none, 50, nullptr, nullptr},
        {"", none, 50, nullptr, nullptr},
        {"跳舞", none, 50, "没有这个命令：跳舞", nullptr},
        {"AddHp 10", none, 50, "没有这个命令：AddHp", nullptr},
        {"给10 兽骨 兽骨", none, 50, "命令最多带一个参数：给10 兽骨 兽骨", nullptr},
        {"给10  兽骨", none, 50, "命令最多带一个参数", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Health is reset for each case, but the bag keeps what earlier cases added. That is why
        // counts are compared with those taken just before the command, and why the log is cleared
        // too.
        player->currentHealth = 50;
        const Counts before = BagCounts();
        log.Clear();
        Enter(c.line);

        Counts added;
        // Leaves out the items whose count did not change, so the result can equal a table entry
        // that names only what was given.
        for (const auto& [id, count] : BagCounts())
            if (count != before.at(id)) added[id] = count - before.at(id);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(player->currentHealth, c.health);
        if (c.tip) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("tip: ") + c.tip));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Info, "tip: "), 0u);
        }
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        }
        EXPECT_TRUE(PanelGone()) << "every line closes the panel";
        EXPECT_EQ(gm->currentGameState, GameState::Gaming);
    }
}

TEST_F(PausePanelTest, CommandsUsedAgainAddUpAcrossOpenings) {
    // 100 of each material per use, so two uses give 200.
    Enter("资源");
    Enter("资源");
    EXPECT_EQ(Bag().GetCount("兽骨"), 200);
    EXPECT_EQ(Bag().GetCount("日光石"), 200);

    // Each opening is a new panel: its damage change does not replace the first one's.
    Enter("秒杀");
    // One use adds 9999 to the damage and doubles the speed: 10 becomes 10009 and 5 becomes 10.
    // The second use builds on that, giving 20008 and 20.
    EXPECT_EQ(value->damage, 10 + 9999);
    EXPECT_EQ(value->moveSpeed, 10);
    Enter("秒杀");
    EXPECT_EQ(value->damage, 10 + 2 * 9999);
    EXPECT_EQ(value->moveSpeed, 20);
    // Each use leaves two changes on the player's values, one for damage and one for speed. Two
    // uses make four, and none of them went away with its panel.
    EXPECT_EQ(value->TemporaryCommands().size(), 4u);
}

TEST_F(PausePanelTest, TeleportUnlocksEverySavePointAndInvincibilityOutlivesThePanel) {
    Enter("传送");
    for (const char* name : {"初始之地", "北方营地"}) {
        SCOPED_TRACE(name);
        // The unlock has to reach the live save point as well as its stored record, or it would be
        // lost on the next load.
        EXPECT_TRUE(game::SaveBuildManager::Of(*gm)->allSaveBuild.at(name)->saveData.isActive);
        EXPECT_EQ(game::SaveManager::Load("SaveBuild", name)["isActive"], true);
    }

    Enter("无敌");
    EXPECT_TRUE(PanelGone());
    // The panel that switched invincibility on is already destroyed here. The flag must still be
    // held, and the refused hit leaves health at 100.
    EXPECT_TRUE(player->invincible.Value());
    EXPECT_FALSE(player->TakeDamage({30, {1, 0, 0}, game::Group::Enemy}));
    EXPECT_EQ(player->currentHealth, 100);
}

}  // namespace
