#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/TriggerDialogue.h"
#include "tests/world/SpeakingPlayer.h"

using namespace engine;
using namespace game;
using worldtest::SpeechView;

namespace {

class TriggerDialogueTest : public worldtest::SpeakingWorldTest {
protected:
    // A dialogue trigger at `at` saying `lines`, with its events recorded under `name`.
    TriggerDialogue& Dialogue(Scene& s, const std::string& name, Vector3 at, std::vector<std::string> lines) {
        SceneObject& o = s.CreateObject(name);
        o.transform().SetPosition(at);
        Trigger(o);
        auto& trigger = o.AddComponent<TriggerDialogue>();
        trigger.msg = std::move(lines);
        trigger.startEvent.Add(trigger, [this, name] { rec.Add(name + " start"); });
        trigger.endEvent.Add(trigger, [this, name] { rec.Add(name + " end"); });
        return trigger;
    }
    // Lets the speech line show everything it holds.
    void SayAll() {
        for (int i = 0; i < 64 * 20 && !speaker->Idle(); ++i) Frame();
        ASSERT_TRUE(speaker->Idle());
    }
};

// The player walks in: the trigger runs once, its lines show in order, the end event comes after the
// last one, and the object is gone at once. Another object walking in first does nothing.
TEST_F(TriggerDialogueTest, ThePlayerWalkingInRunsItOnce) {
    TriggerDialogue* trigger = nullptr;
    SceneObject* stranger = nullptr;
    Run([&](Scene& s) {
        UseSpeechLine();
        trigger = &Dialogue(s, "Talk", {10, 0, 0}, {"one", "two", "three"});
        stranger = &s.CreateObject("Enemy");
        stranger->transform().SetPosition({-10, 0, 0});
        stranger->AddComponent<CharacterController>();
    });
    Frame();
    EXPECT_FALSE(StoredItem(trigger->id)) << "a new record waits for the next save of the world state";

    stranger->transform().SetPosition({10, 0, 0});
    Frames(3);
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_FALSE(trigger->saveData->isOn);

    PlacePlayer({10, 0, 0});
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"Talk start"});
    EXPECT_TRUE(trigger->saveData->isOn);
    EXPECT_TRUE(StoredItem(trigger->id));
    EXPECT_FALSE(trigger->gameObject().activeSelf());
    ASSERT_EQ(speaker->lines.size(), 3u);
    for (const worldtest::Line& line : speaker->lines) {
        EXPECT_FALSE(line.clearLast);
        EXPECT_EQ(line.dontSayTime, -1);
    }

    // The lines go on without the object; the end comes once the last has been shown.
    Frames(static_cast<int>(SpeechView::kShowTime * 64 * 2));
    EXPECT_EQ(rec.Events().size(), 1u);
    SayAll();
    EXPECT_EQ(speaker->shown(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"Talk start", "Talk end"}));

    PlacePlayer({0, 0, 0});
    PlacePlayer({10, 0, 0});
    trigger->Do();
    EXPECT_EQ(rec.Events().size(), 2u);
    EXPECT_EQ(speaker->lines.size(), 3u);
}

// A trigger used in one run, by the player or by a scene event before the player came, is inactive from
// the start of the next run on the same data folder; an unused one is still there.
TEST_F(TriggerDialogueTest, AUsedTriggerIsGoneInTheNextRun) {
    const auto level = [&](Scene& s) {
        UseSpeechLine();
        Dialogue(s, "Walked", {10, 0, 0}, {"hello"});
        Dialogue(s, "Called", {-10, 0, 0}, {"called"});
        Dialogue(s, "Unused", {0, 0, 30}, {"never"});
    };
    Scene& first = Run(level);
    Frame();
    PlacePlayer({10, 0, 0});
    first.Find("Called")->GetComponent<TriggerDialogue>()->Do();
    SayAll();
    EXPECT_EQ(rec.Events(),
              (std::vector<std::string>{"Walked start", "Called start", "Walked end", "Called end"}));

    rec.Clear();
    Scene& second = Run(level);
    for (const char* name : {"Walked", "Called"}) EXPECT_FALSE(second.Find(name)->activeSelf()) << name;
    EXPECT_TRUE(second.Find("Unused")->activeSelf());
    Frame();
    PlacePlayer({10, 0, 0});
    PlacePlayer({-10, 0, 0});
    SayAll();
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_TRUE(speaker->lines.empty());
}

struct EndCase {
    const char* name;
    std::vector<std::string> lines;
    int laterLines;    // lines that others queue right after the trigger's
    bool laterClears;  // the first of them clears the queue
    bool withPlayer;
    bool ends;  // the end event comes
    std::size_t triggerLinesShown;
};

// The end event follows the last line whether the speech line shows it or drops it; only a trigger
// without lines has no end.
TEST_F(TriggerDialogueTest, TheEndEventComesAlsoWhenTheLastLineIsDropped) {
    const std::vector<EndCase> cases = {
        {"shown", {"a", "b"}, 0, false, true, true, 2},
        {"shown behind later lines", {"a", "b"}, 3, false, true, true, 2},
        {"cleared by a later line", {"a", "b", "c"}, 1, true, true, true, 1},
        {"pushed out of the full queue", {"a", "b"}, 10, false, true, true, 1},
        {"no player to say it", {"a"}, 0, false, false, true, 0},
        {"no lines", {}, 0, false, true, false, 0},
    };
    int n = 0;
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerDialogue* trigger = nullptr;
        rec.Clear();
        Run([&](Scene& s) {
            UseSpeechLine();
            trigger = &Dialogue(s, "T" + std::to_string(n++), {0, 0, 20}, c.lines);
        });
        if (!c.withPlayer) gm->playerActor = nullptr;
        Frame();
        trigger->Do();
        for (int i = 0; i < c.laterLines; ++i)
            speaker->ShowPlayerDialogue("later" + std::to_string(i), c.laterClears && i == 0, -1, {});
        SayAll();

        std::vector<std::string> expected = {trigger->gameObject().name() + " start"};
        if (c.ends) expected.push_back(trigger->gameObject().name() + " end");
        EXPECT_EQ(rec.Events(), expected);
        std::size_t triggerLines = 0;
        for (const std::string& line : speaker->shown()) triggerLines += line.rfind("later", 0) != 0;
        EXPECT_EQ(triggerLines, c.triggerLinesShown);
    }
}

// A scene event that reaches a trigger whose object has never been active (so it has no record yet)
// is ignored with a log line; the trigger works once it is enabled.
TEST_F(TriggerDialogueTest, DoBeforeTheTriggerWasEnabledIsIgnored) {
    TriggerDialogue* trigger = nullptr;
    Run([&](Scene& s) {
        UseSpeechLine();
        trigger = &Dialogue(s, "Late", {10, 0, 0}, {"late"});
        trigger->gameObject().SetActive(false);
    });
    Frame();
    trigger->Do();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Late"), 1u);
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_TRUE(speaker->lines.empty());
    EXPECT_TRUE(gm->sceneSaveData->sceneItemSaveData.empty());

    trigger->gameObject().SetActive(true);
    ASSERT_TRUE(trigger->gameObject().activeSelf()) << "still unused";
    PlacePlayer({10, 0, 0});
    SayAll();
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"Late start", "Late end"}));
}

}  // namespace
