/*
 * Checks how a ValueChangeCommand keeps its decimal and integer forms in step, and how
 * GetValueCommadByString turns text into such commands. The first test drives the command alone;
 * the others parse text against a KindsValue component, since the type of the named field decides
 * how a value is read. Summary reduces commands to Parsed rows so that a whole list is compared at
 * once. Lines fail in two ways: one without an operator is logged and skipped, while any other bad
 * line throws and gives up the text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "tests/actors/ValueFixture.h"

using namespace engine;
using namespace game;
using valuetest::ValueTest;

namespace {

TEST(ValueChangeCommandTest, EachFormIsDerivedFromTheOtherWhenNeverWritten) {
    struct Case {
        std::optional<float> f;
        std::optional<int> i;
        float valueFloat;
        int valueInt;
    };
    // The integer form of 2.4 is 2 because 2.9 is cut to 2, while 2.5 reaches 3.0 and gives 3.
    // Values beyond the int range clamp to its ends. In the last row both forms were written, so
    // neither is derived and 1.5 stands beside 9.
    const Case cases[] = {
        {{}, {}, 0, 0},
        {{}, 7, 7, 7},
        {2.4f, {}, 2.4f, 2},
        {2.5f, {}, 2.5f, 3},
        // The integer part toward zero of x + 0.5, so negative halves go up.
        {-2.0f, {}, -2.0f, -1},
        {-2.6f, {}, -2.6f, -2},
        {3e9f, {}, 3e9f, INT_MAX},
        {-3e9f, {}, -3e9f, INT_MIN},
        {1.5f, 9, 1.5f, 9},
    };
    for (const auto& c : cases) {
        ValueChangeCommand cmd;
        // An empty optional leaves the setter uncalled, which is the state under test; writing 0
        // instead would count as written.
        if (c.f) cmd.SetValueFloat(*c.f);
        if (c.i) cmd.SetValueInt(*c.i);
        EXPECT_EQ(cmd.valueFloat(), c.valueFloat) << c.f.value_or(0) << " " << c.i.value_or(0);
        EXPECT_EQ(cmd.valueInt(), c.valueInt) << c.f.value_or(0) << " " << c.i.value_or(0);
    }
}

struct Parsed {
    std::string name;
    ValueChangeType type;
    float valueFloat;
    int valueInt;
    std::string valueOrg;
    friend bool operator==(const Parsed&, const Parsed&) = default;
    // GoogleTest prints a mismatched row through this operator; without it a failure would show
    // raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const Parsed& p) {
        return os << p.name << " " << static_cast<int>(p.type) << " " << p.valueFloat << " " << p.valueInt
                  << " [" << p.valueOrg << "]";
    }
};

// Reads both numeric forms through their accessors, so derived values are compared too. valueBool
// and valueString are left out and need checks of their own.
std::vector<Parsed> Summary(const std::vector<ValueChangeCommand>& cmds) {
    std::vector<Parsed> out;
    for (const auto& c : cmds) out.push_back({c.valueName, c.type, c.valueFloat(), c.valueInt(), c.valueOrg});
    return out;
}

TEST_F(ValueTest, CommandTextGivesOneCommandPerLine) {
    constexpr auto add = ValueChangeType::add, multi = ValueChangeType::multi, set = ValueChangeType::set;
    // For "damage-2" the decimal form becomes -2, the integer form derived from it is -1 (-1.5 cut
    // toward zero), and negating that gives 1. An integer field such as count has its integer form
    // read from the text, so "count-3" gives -3 in both. A repeat of the line's own operator ends
    // the value, as in "damage+5+7", but a different sign stays in it, as in "moveSpeed+-1".
    // Spaces are dropped from valueOrg, tabs are kept.
    const std::pair<std::string, std::vector<Parsed>> cases[] = {
        {"damage+5", {{"damage", add, 5, 5, "5"}}},
        {"damage = 5", {{"damage", set, 5, 5, "5"}}},
        {"damage*1.5", {{"damage", multi, 1.5f, 2, "1.5"}}},
        // "-" negates the decimal form, then the integer form as read after that; a float stat reads
        // only the decimal form.
        {"damage-2", {{"damage", add, -2, 1, "2"}}},
        {"count-3", {{"count", add, -3, -3, "3"}}},
        {"count+4", {{"count", add, 4, 4, "4"}}},
        {"moveSpeed+-1", {{"moveSpeed", add, -1, 0, "-1"}}},
        {"damage=-5", {{"damage", set, -5, -4, "-5"}}},
        {"damage+5+7", {{"damage", add, 5, 5, "5"}}},
        {"damage+.5", {{"damage", add, 0.5f, 1, ".5"}}},
        {"count=2147483647", {{"count", set, 2147483647.0f, INT_MAX, "2147483647"}}},
        {"damage+\t5\t", {{"damage", add, 5, 5, "\t5\t"}}},
        {"damage+5\r\nmoveSpeed*2\r\n\r\n", {{"damage", add, 5, 5, "5"}, {"moveSpeed", multi, 2, 2, "2"}}},
        {"damage+1\rrushCd=0.5\n\nattackRate*2",
         {{"damage", add, 1, 1, "1"}, {"rushCd", set, 0.5f, 1, "0.5"}, {"attackRate", multi, 2, 2, "2"}}},
        {"\n\r\n  \n", {}},
        {"", {}},
    };
    auto& v = MakeValue();
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Summary(v.GetValueCommadByString(text)), expected) << text;
    // Blank lines must be passed over silently, unlike lines that lack an operator.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ValueTest, BoolTextAndOtherFieldsTakeTheirOwnForm) {
    auto& v = MakeValue();
    const auto cmds = v.GetValueCommadByString("flag=TRUE\nflag=false\nlabel+b c\ngroup+1\nemptyLabel=x");
    // Stops the test here on a wrong count, because the checks below index up to element 4.
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_TRUE(cmds[0].valueBool);
    EXPECT_FALSE(cmds[1].valueBool);
    EXPECT_EQ(cmds[2].valueString, "bc");
    // An enumeration, and a text field holding nothing, take no value.
    for (const auto& c : {cmds[3], cmds[4]}) {
        EXPECT_EQ(c.valueString, "");
        EXPECT_EQ(c.valueFloat(), 0);
        EXPECT_EQ(c.valueInt(), 0);
    }
    // The raw text is kept even where the field takes no value from it.
    EXPECT_EQ(cmds[3].valueOrg, "1");
}

TEST_F(ValueTest, LineWithoutOperatorIsLoggedAndSkipped) {
    auto& v = MakeValue();
    const auto cmds = v.GetValueCommadByString("damage\nmaxHealth+1\n\tx");
    EXPECT_EQ(Summary(cmds), (std::vector<Parsed>{{"maxHealth", ValueChangeType::add, 1, 1, "1"}}));
    // Both skipped lines are logged at Info level in text order, the tab written out as a
    // backslash and a t.
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"未找到操作符damage", "未找到操作符\\tx"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ValueTest, BadLineIsLoggedAndStopsTheWholeText) {
    // Each second string is a part of the expected reason. "damage--1" has no value because the
    // second "-" ends it at once, and 2147483648 is one more than a 32-bit integer holds.
    const std::pair<std::string, std::string> cases[] = {
        {"damage\t+5", "no value field \"damage\\t\""},  // the log line shows the tab as an escape
        {"health+1", "no value field \"health\""},
        {"+5", "no value field \"\""},
        {"isInit=true", "no value field \"isInit\""},
        {"damage+", "no value after \"damage+\""},
        {"damage--1", "no value after \"damage-\""},
        {"damage+abc", "\"abc\" is not a decimal number for \"damage\""},
        {"damage+1,5", "is not a decimal number"},
        {"damage+inf", "is not a decimal number"},
        {"damage+1e99", "is not a decimal number"},
        {"count+1.5", "\"1.5\" is not a 32-bit integer for \"count\""},
        {"count+2147483648", "is not a 32-bit integer"},
        {"flag=yes", "\"yes\" is not true or false for \"flag\""},
    };
    auto& v = MakeValue();
    for (const auto& [bad, why] : cases) {
        // The count of two errors below holds for one case only if the lines of the case before
        // are gone.
        log.Clear();
        // The line after the bad one has no operator: parsed, it would log.
        EXPECT_THROW(v.GetValueCommadByString("maxHealth+1\n" + bad + "\nafter"), ValueCommandError) << bad;
        const auto errors = log.Texts(LogLevel::Error);
        // A bad line logs two errors, first the line itself and then the reason.
        ASSERT_EQ(errors.size(), 2u) << bad;
        EXPECT_EQ(errors[0], bad == "damage\t+5" ? "damage\\t+5" : bad);
        EXPECT_NE(errors[1].find(why), std::string::npos) << errors[1];
        EXPECT_TRUE(log.Texts(LogLevel::Info).empty()) << bad;
    }
}

}  // namespace
