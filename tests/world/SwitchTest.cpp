/*
 * Drives interaction triggers and the two kinds of switch bound to them, with the player's
 * position and Use as input. A test builds its level in Run, lets frames pass until the trigger
 * has noticed the player, then calls Use; the trigger's event calls the switch, whose on and off
 * events land in the shared recorder. Results are read from the switch, its record in the world
 * state, the stored copy and the lines the player was asked to say. Runs within one test share a
 * data folder, so stored state carries over between switches with the same id.
 */
#include <gtest/gtest.h>

#include "game/world/CheckItemToggle.h"
#include "game/world/InteractiveObject.h"
#include "game/world/SunMoonToggle.h"
#include "tests/world/WorldFixture.h"

using namespace engine;
using namespace game;
using testsupport::Recorder;
using worldtest::Line;

namespace {

class SwitchTest : public worldtest::WorldTest {
protected:
    // An interaction trigger at `at` bound to `use`, with its events recorded under `name`.
    InteractiveObject& Trigger(Scene& s, const std::string& name, Vector3 at) {
        SceneObject& o = s.CreateObject(name);
        o.transform().SetPosition(at);
        // The helper hides the fixture's function of the same name, so the call is qualified to
        // reach that one.
        WorldTest::Trigger(o);
        auto& trigger = o.AddComponent<InteractiveObject>();
        return trigger;
    }
    template <class Toggle>
    Toggle& Switch(Scene& s, const std::string& name, Vector3 at) {
        InteractiveObject& trigger = Trigger(s, name, at);
        auto& toggle = trigger.gameObject().AddComponent<Toggle>();
        Toggle* t = &toggle;
        // The lambda holds a raw pointer; toggle and trigger sit on one object, and the toggle is
        // given as the listener's owner.
        trigger.interactiveEvent.Add(toggle, [t] { t->Interactive(); });
        // `name` is captured by value because the handlers fire after this call has returned, when
        // the caller's string may be gone.
        toggle.onEvent.Add(toggle, [this, name] { rec.Add(name + " on"); });
        toggle.offEvent.Add(toggle, [this, name] { rec.Add(name + " off"); });
        return toggle;
    }
};

// The player walks into a trigger, uses it, and walks out; only the object named "Player" counts, and a
// trigger disabled while the player stands in it is forgotten.
TEST_F(SwitchTest, ATriggerIsInReachWhileThePlayerStandsInIt) {
    InteractiveObject* door = nullptr;
    SceneObject* stranger = nullptr;
    Run([&](Scene& s) {
        door = &Trigger(s, "Door", {10, 0, 0});
        door->interactiveEvent.Add(*door, [this] { rec.Add("used"); });
        stranger = &s.CreateObject("Enemy");
        stranger->transform().SetPosition({-10, 0, 0});
        stranger->AddComponent<CharacterController>();
    });
    Frame();
    // The player is not at the door yet, so this use must find no target.
    Use();
    EXPECT_TRUE(rec.Events().empty());

    // The CharacterController gives the stranger a collider, so the overlap is real and only its
    // name rules it out.
    stranger->transform().SetPosition({10, 0, 0});
    Frames(3);
    EXPECT_FALSE(InReach()) << "another object's collider does nothing";
    EXPECT_FALSE(door->isInside);

    PlacePlayer({10, 0, 0});
    EXPECT_TRUE(door->isInside);
    EXPECT_TRUE(InReach());
    EXPECT_TRUE(interactButton->activeSelf());
    Use();
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"used"});
    PlacePlayer({20, 0, 0});
    EXPECT_FALSE(door->isInside);
    EXPECT_FALSE(InReach());
    EXPECT_FALSE(interactButton->activeSelf());

    PlacePlayer({10, 0, 0});
    ASSERT_TRUE(InReach());
    // Reach has to end within this call: no frame runs before the checks, and the player never
    // walks out.
    door->SetEnabled(false);
    EXPECT_FALSE(InReach());
    EXPECT_FALSE(interactButton->activeSelf());
    Use();
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"used"});
}

// Taking the scene down while the player stands in a trigger reaches a player that is already gone.
TEST_F(SwitchTest, TeardownWithThePlayerInsideDoesNothing) {
    // The door stands where the player begins, so a few frames are enough to bring it into reach.
    Run([&](Scene& s) { Trigger(s, "Door", {0, 0, 0}); });
    Frames(3);
    ASSERT_TRUE(InReach());
    // An empty run replaces the scene while the player is still inside the door's trigger.
    Run({});
    Frame();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// One use of a sun or moon switch: its setup first, then the expected outcome. An empty `line.msg`
// means that nothing is said.
struct SunMoonCase {
    const char* name;
    bool isSun, day, startOn, canTurnOff;
    bool endOn;
    std::vector<std::string> events;  // after the start-up's own, without the switch's name
    Line line;
    bool changeSound, errorSound;
};

// The wrong time of day refuses the use before anything else counts; at the right time a lit
// switch with canTurnOff false stays on, and otherwise the state flips. For example, "sun switch
// at night" has isSun true and day false, so it stays on with the error sound although canTurnOff
// is true, while "stuck on" says its line without a sound.
TEST_F(SwitchTest, ASunOrMoonSwitchWorksOnlyAtItsTimeOfDay) {
    const std::vector<SunMoonCase> cases = {
        {"sun switch by day",
         true,
         true,
         false,
         true,
         true,
         {"on"},
         {"什么东西打开了", false, -1},
         true,
         false},
        {"moon switch at night",
         false,
         false,
         false,
         true,
         true,
         {"on"},
         {"什么东西打开了", false, -1},
         true,
         false},
        {"turned off", true, true, true, true, false, {"off"}, {}, true, false},
        {"stuck on", true, true, true, false, true, {}, {"关不掉!这个开关卡住了", false, 2}, false, false},
        {"moon switch by day",
         false,
         true,
         false,
         true,
         false,
         {},
         {"这个开关看上去只有在晚上能用", true, -1},
         false,
         true},
        {"sun switch at night",
         true,
         false,
         true,
         true,
         true,
         {},
         {"这个开关看上去只有在白天能用", true, -1},
         false,
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SunMoonToggle* toggle = nullptr;
        ParticleSystem* glow = nullptr;
        const std::string name = "S" + std::to_string(n++);  // a record of its own on the one data folder
        Run(
            [&](Scene& s) {
                toggle = &Switch<SunMoonToggle>(s, name, {5, 0, 0});
                toggle->isSun = c.isSun;
                toggle->isOn = c.startOn;
                toggle->canTurnOff = c.canTurnOff;
                toggle->changeStateAudio.audioClip = std::make_shared<AudioClip>("change", 1);
                toggle->errorTimeAudio.audioClip = std::make_shared<AudioClip>("error", 1);
                glow = &s.CreateObject("Glow").AddComponent<ParticleSystem>();
                toggle->isOnParticle = glow;
            },
            c.day);
        PlacePlayer({5, 0, 0});
        EXPECT_EQ(glow->gameObject().activeSelf(), c.startOn);
        // Start-up has already fired an event for the initial state; clearing here leaves only
        // what the single use causes.
        rec.Clear();
        Lines().clear();
        Use();

        EXPECT_EQ(toggle->isOn, c.endOn);
        EXPECT_EQ(toggle->saveData->isOn, c.endOn);
        EXPECT_EQ(glow->gameObject().activeSelf(), c.endOn);
        std::vector<std::string> events;
        for (const std::string& e : c.events) events.push_back(name + " " + e);
        EXPECT_EQ(rec.Events(), events);
        EXPECT_EQ(Lines(), c.line.msg.empty() ? std::vector<Line>{} : std::vector<Line>{c.line});
        EXPECT_EQ(toggle->changeStateAudio.IsPlaying(), c.changeSound);
        EXPECT_EQ(toggle->errorTimeAudio.IsPlaying(), c.errorSound);
        // "turned off" goes from true to false and is stored; "stuck on" stays true and is not,
        // although its record exists in memory.
        EXPECT_EQ(StoredItem(toggle->id), c.startOn != c.endOn) << "saved only when it changed";
    }
}

// The time of day is read when the switch is used: a moon switch refused by day works after the switch
// to night, and the day switch makes it refuse again.
TEST_F(SwitchTest, AMoonSwitchFollowsTheSwitchesOfDayAndNight) {
    SunMoonToggle* toggle = nullptr;
    Run([&](Scene& s) { toggle = &Switch<SunMoonToggle>(s, "Moon", {0, 0, 0}); });
    Frames(3);
    Use();
    EXPECT_FALSE(toggle->isOn);
    SwitchTo(false);
    Use();
    EXPECT_TRUE(toggle->isOn);
    // A refused use leaves the state alone. Were the time of day ignored, the third use would turn
    // the switch off again.
    SwitchTo(true);
    Use();
    EXPECT_TRUE(toggle->isOn);
    // Each use said one line, so index 2 is the refusal after day came back.
    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Lines()[2].msg, "这个开关看上去只有在晚上能用");
}

// One use of an item switch: `held` items in the bag against `needed`, and `left` as the count
// afterwards.
struct ItemCase {
    const char* name;
    int held, needed;
    bool remove, startOn;
    bool endOn;
    int left;
    const char* line;  // null: nothing said
};

// The item count is checked before the state. With 3 held and 3 needed, a switch that is already
// on says nothing and takes nothing; with 0 held and 1 needed it still says the refusal, but stays
// on.
TEST_F(SwitchTest, AnItemSwitchTurnsOnWithEnoughItems) {
    const std::vector<ItemCase> cases = {
        {"exactly enough, taken", 3, 3, true, false, true, 0, "好耶!\n使用了3个西侧的钥匙 "},
        {"enough, kept", 2, 1, false, false, true, 2, "好耶!\n使用了1个西侧的钥匙 "},
        {"too few", 2, 3, true, false, false, 2, "不行\n这需要3个西侧的钥匙 "},
        {"already on", 3, 3, true, true, true, 3, nullptr},
        {"already on, too few", 0, 1, true, true, true, 0, "不行\n这需要1个西侧的钥匙 "},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckItemToggle* toggle = nullptr;
        const std::string name = "Lock" + std::to_string(n++);
        Run([&](Scene& s) {
            toggle = &Switch<CheckItemToggle>(s, name, {0, 0, 0});
            // The id differs from the name in the expected lines, which shows that the spoken name
            // comes from the item table.
            toggle->itemId = "西侧钥匙";
            toggle->count = c.needed;
            toggle->removeItem = c.remove;
            toggle->isOn = c.startOn;
        });
        Frames(3);
        // Keys from an earlier case may come back with the shared data folder. The 2 kept by
        // "enough, kept" plus the 2 of "too few" would make 4, enough for the 3 needed, and that
        // case would turn on.
        if (int stale = Bag().GetCount("西侧钥匙")) Bag().RemoveItemByType("西侧钥匙", stale);
        if (c.held) Bag().AddItem("西侧钥匙", c.held);
        rec.Clear();
        Use();

        EXPECT_EQ(toggle->isOn, c.endOn);
        EXPECT_EQ(Bag().GetCount("西侧钥匙"), c.left);
        EXPECT_EQ(rec.Events(), c.endOn && !c.startOn ? std::vector<std::string>{name + " on"}
                                                      : std::vector<std::string>{});
        // Only the change from off to on is stored, so a refusal or a switch that was already on
        // leaves no stored item.
        EXPECT_EQ(StoredItem(toggle->id), c.endOn && !c.startOn);
        if (c.line)
            EXPECT_EQ(Lines(), (std::vector<Line>{{c.line, false, -1}}));
        else
            EXPECT_TRUE(Lines().empty());
    }
}

// An id that the item table lacks is named by the id itself, and the table's lookup logs it.
TEST_F(SwitchTest, AnItemSwitchForAnUnknownItemNamesItsId) {
    Run([&](Scene& s) {
        auto& toggle = Switch<CheckItemToggle>(s, "Lock", {0, 0, 0});
        toggle.itemId = "金钥匙";
        toggle.count = 2;
    });
    // No such item is put in the bag, so the use takes the refusal path, whose line has to name
    // the item.
    Frames(3);
    Use();
    EXPECT_EQ(Lines(), (std::vector<Line>{{"不行\n这需要2个金钥匙 ", false, -1}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "金钥匙"));
}

// The state lives in the world state under the scene-object id: a new record reaches storage only with
// a later save, the next run restores the state and fires its event again, and switches of one name at
// one place share a record.
TEST_F(SwitchTest, AStateOutlivesTheRunAndIsSharedByOneId) {
    // Both runs build from this one lambda, since the ids come from name and position and must
    // match for the records to be found again. The first two x values differ as floats, but times
    // 10000 they are about 10000.1 and 10000.14, and both end up as 10000.
    auto level = [&](Scene& s) {
        auto& a = Switch<SunMoonToggle>(s, "Lever", {1.00001f, 0, -2.5f});
        a.isSun = true;
        auto& b = Switch<SunMoonToggle>(s, "Lever", {1.000014f, 0, -2.5f});
        b.isSun = true;
        Switch<SunMoonToggle>(s, "Lever", {0.29f, 0, -2.5f}).isSun = true;
    };
    Run(level);
    Frames(3);
    std::vector<SunMoonToggle*> levers = scene().FindObjectsOfType<SunMoonToggle>();
    ASSERT_EQ(levers.size(), 3u);
    EXPECT_EQ(levers[0]->id, "Lever10000_-25000");
    // 0.29f is slightly below 0.29. Its product with 10000 rounds to 2900 as a 32-bit float, while
    // a double would hold about 2899.9999 and truncate to 2899, giving another id and losing the
    // stored record.
    EXPECT_EQ(levers[2]->id, "Lever2900_-25000") << "the products are 32-bit floats";
    // Pointer equality: the first two levers hold the very same record, not equal copies, so three
    // levers make two records.
    EXPECT_EQ(levers[0]->saveData, levers[1]->saveData);
    EXPECT_NE(levers[0]->saveData, levers[2]->saveData);
    EXPECT_EQ(gm->sceneSaveData->sceneItemSaveData.size(), 2u);
    EXPECT_TRUE(SaveManager::Load("MapSaveData", "data").is_null()) << "the start-up stores nothing";
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"Lever off", "Lever off", "Lever off"}));

    levers[2]->Interactive();
    EXPECT_FALSE(SaveManager::Load("MapSaveData", "data").is_null());
    // Only the first lever is switched, but the second shares its record and therefore also comes
    // up on in the next run.
    levers[0]->ChangeIsOnState(true, true);

    rec.Clear();
    Run(level);
    EXPECT_TRUE(rec.Events().empty()) << "the state is applied before the first frame, not at creation";
    Frame();
    // The second Run replaced the scene, so the old pointers are stale and the levers have to be
    // looked up again.
    levers = scene().FindObjectsOfType<SunMoonToggle>();
    for (SunMoonToggle* lever : levers) EXPECT_TRUE(lever->isOn);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"Lever on", "Lever on", "Lever on"}));
}

}  // namespace
