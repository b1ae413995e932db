/*
 * Checks how a component's stats are rebuilt from recorded defaults. `Init` records the defaults,
 * and a refresh puts them back, gathers the equipment's commands and then the temporary ones,
 * applies them by kind and raises the refresh event. Temporary commands belong to an owner token,
 * through which they are replaced, looked up and reverted. The tests therefore keep to one order:
 * create the component, equip or change, refresh, then read the fields.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "tests/actors/ValueFixture.h"

using namespace engine;
using namespace game;
using valuetest::KindsValue;
using valuetest::ValueTest;

namespace {

TEST_F(ValueTest, RefreshAppliesAddsThenMultisThenSetsOnTheDefaults) {
    // "damage*2" with "damage+5" gives (10 + 5) * 2 = 30, in either order and also when split over
    // two tools. A set comes last and discards that result, and among several sets the later
    // tool's wins.
    const std::pair<std::vector<std::string>, float> cases[] = {
        {{}, 10},
        {{"damage+5\ndamage*2"}, 30},
        {{"damage*2\ndamage+5"}, 30},
        {{"damage*2", "damage+5"}, 30},
        {{"damage*2\ndamage=4\ndamage+5"}, 4},
        {{"damage=4", "damage=7\ndamage+1"}, 7},
    };
    for (const auto& [tools, expected] : cases) {
        // This also points `equipment` at the new object, so `Equip` has to follow it; before it,
        // the tools would go to the previous case's actor.
        auto& v = MakeValue();
        Equip(v, tools);
        // Refreshes are repeatable: each starts again from the defaults.
        for (int i = 0; i < 2; ++i) {
            v.RefreshValue();
            EXPECT_EQ(v.damage, expected) << testing::PrintToString(tools);
        }
        // A stat that no command names keeps its default.
        EXPECT_EQ(v.maxHealth, 100);
    }
}

TEST_F(ValueTest, InitRecordsTheNumberAndBoolFieldsOnce) {
    auto& object = scene().CreateObject("player");
    auto& v = object.AddComponent<PlayerValue>();
    v.maxHealth = 50;  // the scene's value
    v.Init();
    v.maxHealth = 70;
    // The second `Init` must not record 70: the refresh below returns to the 50 held at the first
    // one.
    v.Init();
    v.RefreshValue();
    EXPECT_EQ(v.maxHealth, 50);
    for (const char* stat : {"maxHealth", "damage", "moveSpeed", "beatBackTime", "behitInvincible",
                             "behitDamageScale", "bulletSize", "bulletSpeed", "bulletLifeDistance",
                             "rushTime", "rushSpeed", "rushCd", "attackRange", "attackRate"}) {
        // A default keeps the type of its field, and all of these stats are floats. An integer
        // alternative here would mean that the field was declared differently.
        const auto d = v.GetDefaultValue(stat);
        ASSERT_TRUE(d && std::holds_alternative<float>(*d)) << stat;
    }
    for (const char* notStat : {"group", "dontRevertValueList", "OnValueRefreshEvent", "cmd", "none"})
        EXPECT_FALSE(v.GetDefaultValue(notStat)) << notStat;

    auto& k = MakeValue();
    // The literal's type matters: 3 selects the integer alternative, which would not equal a float
    // 3.
    EXPECT_EQ(k.GetDefaultValue("count"), ValueBase::DefaultValue(3));
    EXPECT_EQ(k.GetDefaultValue("flag"), ValueBase::DefaultValue(false));
    EXPECT_FALSE(k.GetDefaultValue("ratio"));  // doubles and texts are not recorded
    EXPECT_FALSE(k.GetDefaultValue("label"));

    // Recording again makes the current values the defaults.
    v.maxHealth = 70;
    // Unlike `Init`, this call records every time.
    v.InitDefaultField();
    v.RefreshValue();
    EXPECT_EQ(v.maxHealth, 70);
}

// "+i": owner i sets damage to 10 i; "-i": owner i reverts; 0: all are cleared. The freed place of a
// removed owner goes to the next one added, the most recently freed first.
TEST_F(ValueTest, TemporarySetsApplyInTheOwnersMapOrder) {
    struct Case {
        const char* name;
        std::vector<int> ops;
        std::vector<int> order;
        float damage;
    };
    // In the fifth case the places of 1 and then 3 are freed. Owner 4 takes the place of 3 and
    // owner 5 that of 1, giving 5, 2, 4. The set applied last wins, so damage is 40 although owner
    // 5 was added later.
    const Case cases[] = {
        {"the later owner wins", {+1, +2}, {1, 2}, 20},
        {"replacing keeps the place", {+1, +2, +1}, {1, 2}, 20},
        {"reverting the last falls back", {+1, +2, -2}, {1}, 10},
        {"a new owner takes a freed place", {+1, +2, +3, -1, +4}, {4, 2, 3}, 30},
        {"the most recently freed place first", {+1, +2, +3, -1, -3, +4, +5}, {5, 2, 4}, 40},
        {"after a clear owners line up anew", {+1, +2, 0, +3, +4}, {3, 4}, 40},
    };
    for (const auto& c : cases) {
        auto& v = MakeValue();
        std::vector<OwnerToken> owners;
        // Owner 0 is never used, so that an operation's number is also the index of its owner. The
        // number is the token's name too, which lets the order be read back below.
        for (int i = 0; i < 6; ++i) owners.push_back(OwnerToken::New(std::to_string(i)));
        for (int op : c.ops) {
            // An owner holds one command here: a second set by the same owner replaces the first
            // and does not join it.
            if (op > 0) v.ChangeValueTemporary("damage", 10 * op, ValueChangeType::set, owners[op], true);
            if (op < 0) v.RevertValueTemporaty(owners[-op], true);
            if (op == 0) v.ClearAllTemporaryValue();
        }
        std::vector<int> order;
        v.TemporaryCommands().ForEach([&](const OwnerToken& owner, const ValueChangeCommand& cmd) {
            EXPECT_EQ(cmd.whoChangeValue, owner);
            order.push_back(std::stoi(owner.Name()));
        });
        EXPECT_EQ(order, c.order) << c.name;
        EXPECT_EQ(v.damage, c.damage) << c.name;
    }
}

TEST_F(ValueTest, EquipmentCommandsComeBeforeTemporaryOnes) {
    auto& v = MakeValue();
    Equip(v, {"damage=4\nmoveSpeed+1"});
    const OwnerToken ring = OwnerToken::New("ring");
    v.ChangeValueTemporary("damage", 9, ValueChangeType::set, ring, true);
    v.ChangeValueTemporary("moveSpeed", 3.0f, ValueChangeType::multi, OwnerToken::New("cheat"), true);
    // Both are sets, so the one gathered later wins: the ring's 9 over the tool's 4.
    EXPECT_EQ(v.damage, 9);
    // The tool's add comes before the multiplication: (0 + 1) * 3.
    EXPECT_EQ(v.moveSpeed, 3);
    ValueChangeCommand cmd;
    ASSERT_TRUE(v.GetValueTemporary(ring, cmd));
    EXPECT_EQ(cmd.valueInt(), 9);
    // With the ring's command gone, the tool's set shows again; damage falls back to 4 and not to
    // the default 10.
    v.RevertValueTemporaty(ring, true);
    EXPECT_EQ(v.damage, 4);
    EXPECT_FALSE(v.GetValueTemporary(ring, cmd));
}

TEST_F(ValueTest, RefreshEventFollowsOnlyTheChangesThatRefresh) {
    auto& v = MakeValue();
    int refreshes = 0;
    v.OnValueRefreshEvent.Add(*this, [&] { ++refreshes; });
    const OwnerToken a = OwnerToken::New("a");
    v.RevertValueTemporaty(a, true);  // no command: nothing happens
    EXPECT_EQ(refreshes, 0);
    // The last argument says whether to refresh. Without it the command is only stored, and damage
    // stays at 10 until someone calls `RefreshValue`.
    v.ChangeValueTemporary("damage", 1, ValueChangeType::add, a, false);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(v.damage, 10);
    v.RefreshValue();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(v.damage, 11);
    // Removed without a refresh: the command is gone from the list, but no event is raised for it.
    v.RevertValueTemporaty(a, false);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(v.TemporaryCommands().empty());
    v.ChangeValueTemporary("damage", 1, ValueChangeType::add, a, true);
    v.ClearAllTemporaryValue();
    // One from the explicit refresh, one from the add and one from the clear.
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(v.damage, 10);
    v.ClearAllTemporaryValue();  // clears and refreshes even with nothing held
    EXPECT_EQ(refreshes, 4);
}

TEST_F(ValueTest, IntAndFloatFormsServeEveryNumberField) {
    struct Case {
        std::string field;
        std::optional<int> intForm;
        float floatForm;  // when there is no integer form
        ValueChangeType type;
        double after;  // damage starts at 10, count at 3, ratio at 0.5
    };
    constexpr auto add = ValueChangeType::add, multi = ValueChangeType::multi, set = ValueChangeType::set;
    // An integer field works with the integer form: 2.5 becomes 3, so count is 3 + 3 = 6. INT_MAX
    // + 3 and INT_MIN * 3 would overflow and stop at the limits instead of wrapping. Float and
    // double fields take the decimal form, as in 0.5 + 0.25.
    const Case cases[] = {
        {"damage", 5, 0, add, 15},
        {"damage", {}, 1.5f, multi, 15},
        {"count", 4, 0, add, 7},
        {"count", 3, 0, multi, 9},
        {"count", {}, 2.5f, add, 6},
        {"count", {}, -2, add, 2},  // the integer form of -2.0 reads -1
        {"count", {}, 7.4f, set, 7},
        {"count", INT_MAX, 0, add, INT_MAX},  // saturates
        {"count", INT_MIN, 0, multi, INT_MIN},
        {"ratio", 2, 0, multi, 1},
        {"ratio", {}, 0.25f, add, 0.75},
    };
    for (const auto& c : cases) {
        auto& v = MakeValue();
        const OwnerToken who = OwnerToken::New();
        // The argument's type picks the form that gets written; the other one is derived when a
        // field asks for it.
        if (c.intForm)
            v.ChangeValueTemporary(c.field, *c.intForm, c.type, who, true);
        else
            v.ChangeValueTemporary(c.field, c.floatForm, c.type, who, true);
        // Widening to double is exact for an int and a float, so one comparison without tolerance
        // serves all three fields.
        const double got = c.field == "damage" ? v.damage : c.field == "count" ? v.count : v.ratio;
        EXPECT_EQ(got, c.after) << c.field << " " << c.intForm.value_or(0) << " " << c.floatForm;
    }
}

TEST_F(ValueTest, CommandsAFieldCannotTakeAreLoggedAndTheOthersApplied) {
    struct Case {
        const char* text;
        bool error;
        bool flag;
        const char* label;
    };
    // A flag accepts a set but not an add. A text is extended by an add, replaced by a set and
    // cannot be multiplied. The enumeration and the empty text field refuse even a set.
    const Case cases[] = {
        {"flag=true", false, true, "a"},    {"flag+true", true, false, "a"},
        {"label+bc", false, false, "abc"},  {"label=z", false, false, "z"},
        {"label*z", true, false, "a"},      {"group=1", true, false, "a"},
        {"emptyLabel=x", true, false, "a"},
    };
    for (const auto& c : cases) {
        auto& v = MakeValue();
        // The command under test stands between two good ones, so the checks on count (3 * 2) and
        // damage (10 + 1) show that a refusal does not end the refresh.
        Equip(v, {std::string("count*2\n") + c.text + "\ndamage+1"});
        // Leaves only what the refresh itself logs to be counted.
        log.Clear();
        v.RefreshValue();
        EXPECT_EQ(log.Count(LogLevel::Error, "未找到数据类型"), c.error ? 1u : 0u) << c.text;
        EXPECT_EQ(v.flag, c.flag) << c.text;
        EXPECT_EQ(v.label, c.label) << c.text;
        EXPECT_EQ(v.emptyLabel, "") << c.text;
        EXPECT_EQ(v.group, Group::Friendly) << c.text;
        EXPECT_EQ(v.count, 6) << c.text;
        EXPECT_EQ(v.damage, 11) << c.text;
    }
}

TEST_F(ValueTest, TemporaryCommandsThatCannotApplyAreSkipped) {
    auto& v = MakeValue();
    v.ChangeValueTemporary("nothing", 1, ValueChangeType::add, OwnerToken::New(), false);
    // The cast makes an operation outside add, multi and set. Such a command is stored like any
    // other and skipped when it is applied.
    v.ChangeValueTemporary("damage", 1, static_cast<ValueChangeType>(3), OwnerToken::New(), false);
    v.ChangeValueTemporary("damage", 1, ValueChangeType::add, OwnerToken(), false);
    // Only this call refreshes, so a stored command that cannot apply is met once. Damage is 10 +
    // 2: none of the earlier commands took effect.
    v.ChangeValueTemporary("damage", 2, ValueChangeType::add, OwnerToken::New(), true);
    EXPECT_EQ(v.damage, 12);
    EXPECT_EQ(v.TemporaryCommands().size(), 3u);  // the one without an owner is refused
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"nothing\""));
}

TEST_F(ValueTest, FieldsLeftOutOfTheDefaultsKeepTheirCommandsPilingUp) {
    // Being listed here keeps drift and count from being recorded, but `speed_NotChange` gets a
    // default all the same.
    auto& v = MakeValue({"drift", "speed_NotChange", "count"});
    EXPECT_FALSE(v.GetDefaultValue("drift"));
    EXPECT_FALSE(v.GetDefaultValue("count"));
    EXPECT_TRUE(v.GetDefaultValue("speed_NotChange"));
    const OwnerToken a = OwnerToken::New(), b = OwnerToken::New(), c = OwnerToken::New();
    v.ChangeValueTemporary("drift", 1.0f, ValueChangeType::add, a, true);
    v.ChangeValueTemporary("speed_NotChange", 1.0f, ValueChangeType::add, b, true);
    v.ChangeValueTemporary("count", 2, ValueChangeType::multi, c, true);
    // The fourth refresh, after one from each of the three changes. Drift has its add from the
    // first on, so it grows by 4. Count's doubling arrived with the third and ran twice: 3 * 2 * 2
    // = 12. `speed_NotChange` is reset each time and gains only 1.
    v.RefreshValue();
    EXPECT_EQ(v.drift, 1 + 4);  // one add per refresh
    EXPECT_EQ(v.speed_NotChange, 2 + 1);
    EXPECT_EQ(v.count, 3 * 2 * 2);
}

TEST_F(ValueTest, CopyTakesTheFieldsButNeitherDefaultsNorCommands) {
    auto& v = MakeValue({"drift"});
    // Leaves damage at 15 on the original, where 10 is the default and 5 comes from a command. The
    // copy takes over the 15 as a plain field value.
    v.ChangeValueTemporary("damage", 5, ValueChangeType::add, OwnerToken::New(), true);
    auto& copyObject = scene().Instantiate(v.gameObject());
    auto* copy = copyObject.GetComponent<KindsValue>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->TemporaryCommands().empty());
    EXPECT_EQ(copy->dontRevertValueList, std::vector<std::string>{"drift"});
    EXPECT_FALSE(copy->GetDefaultValue("damage"));
    copy->Init();  // a copy records what it holds
    copy->RefreshValue();
    // 15 is now the copy's own default, so the refresh keeps it. A copied default would have given
    // 10, and a copied command on top of the new default 20.
    EXPECT_EQ(copy->damage, 15);
}

}  // namespace
