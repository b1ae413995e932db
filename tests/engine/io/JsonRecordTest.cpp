/*
 * Checks that structs declared as JSON records turn into JSON and back without loss, and that
 * values of the wrong kind are refused or, inside a keeping scope, passed over with a note. Two
 * probe structs, one held by the other in a map and behind a shared pointer, cover the member
 * kinds. Most reads go through FromText, which starts from a default-constructed Sample, so a
 * member the JSON doesn't set shows its default. Further tests hold the text writer against the
 * value writer, and the engine's own Parse against the library's.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/io/JsonRecord.h"

namespace probe {

// The gap before C lets a test see that the enum travels as its number: C must appear as 7, not as
// its position 2.
enum class Kind { A = 0, B = 1, C = 7 };

struct Inner {
    int n = 3;
};
DAYNIGHT_JSON_RECORD_DECLARE(Inner);

// Several defaults differ from a zeroed struct (level 1, on true, kind B), so a kept default can
// be told from a member that was overwritten with zero.
struct Sample {
    int level = 1;
    std::int64_t big = 0;
    // This is 0.3f widened to double, so it isn't equal to the double 0.3; tests that expect the
    // default must spell out all these digits.
    double ratio = 0.30000001192092896;
    float f = 0.5f;
    bool on = true;
    std::string name = "cn";
    Kind kind = Kind::B;
    std::vector<std::int64_t> list;
    std::map<std::string, Inner> inners;
    std::shared_ptr<Inner> maybe;
};
DAYNIGHT_JSON_RECORD_DECLARE(Sample);

// The order of the names is the order in which the members are written, and the prefix check in
// the first test depends on it.
DAYNIGHT_JSON_RECORD(Inner, n)
DAYNIGHT_JSON_RECORD(Sample, level, big, ratio, f, on, name, kind, list, inners, maybe)

}  // namespace probe

using engine::json::Json;
using engine::json::RecordError;

namespace {

// Exceptions of both the parser and Read pass through to the caller.
probe::Sample FromText(const std::string& text) {
    probe::Sample s;
    engine::json::Read(Json::parse(text), s);
    return s;
}

TEST(JsonRecordTest, WritesFieldsInOrderAndReadsThemBackExactly) {
    probe::Sample s;
    s.big = std::numeric_limits<std::int64_t>::min();
    // The sum is 0.30000000000000004 and not 0.3, so it comes back equal only if the writer keeps
    // all 17 digits.
    s.ratio = 0.1 + 0.2;
    s.kind = probe::Kind::C;
    // The largest int64 has no exact double, so a detour through floating point anywhere would
    // change it.
    s.list = {std::numeric_limits<std::int64_t>::max(), -1};
    s.inners["敌人_1"].n = 9;
    s.maybe = std::make_shared<probe::Inner>();
    Json j;
    engine::json::Write(j, s);
    const std::string text = j.dump();
    // The 39 characters are the first two members plus the comma and the quote that begin the
    // third, so a change of order or spacing fails here.
    EXPECT_EQ(text.substr(0, 39), R"({"level":1,"big":-9223372036854775808,")");
    EXPECT_NE(text.find(R"("kind":7)"), std::string::npos) << text;

    const probe::Sample back = FromText(text);
    EXPECT_EQ(back.big, s.big);
    EXPECT_EQ(back.ratio, s.ratio);
    EXPECT_EQ(back.f, 0.5f);
    EXPECT_EQ(back.kind, probe::Kind::C);
    EXPECT_EQ(back.list, s.list);
    EXPECT_EQ(back.inners.at("敌人_1").n, 9);
    ASSERT_TRUE(back.maybe);
    EXPECT_EQ(back.maybe->n, 3);
}

TEST(JsonRecordTest, MissingNullAndUnknownMembersKeepDefaults) {
    // An empty object under "x" still makes an entry, whose n then keeps its default of 3.
    const probe::Sample s = FromText(R"({"level": 4, "name": null, "unknown": [1, 2], "inners": {"x": {}}})");
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.name, "cn");
    EXPECT_EQ(s.ratio, 0.30000001192092896);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.kind, probe::Kind::B);
    EXPECT_EQ(s.inners.at("x").n, 3);
    EXPECT_FALSE(s.maybe);
    EXPECT_EQ(FromText(R"({"level": 2.0})").level, 2) << "a whole number with a fraction part";
}

TEST(JsonRecordTest, WrongKindsAreClearErrors) {
    // The big numbers sit just past a limit: 4294967296 is 2^32 and doesn't fit `level`,
    // 9223372036854775808 is 2^63, one more than `big` can hold, and 1e300 fits a double but not
    // the float `f`. All the texts are valid JSON, so the error has to come from the record
    // reader; another exception type would escape the catch and fail the test.
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {R"([1, 2])", "must be a JSON object"},
        {R"("text")", "must be a JSON object"},
        {R"({"level": "1"})", "member \"level\": expected an integer"},
        {R"({"level": 2.5})", "member \"level\""},
        {R"({"level": 4294967296})", "in range"},
        {R"({"big": 9223372036854775808})", "in range"},
        {R"({"level": 1e300})", "member \"level\""},
        {R"({"f": 1e300})", "member \"f\""},
        {R"({"on": 1})", "expected a boolean"},
        {R"({"list": {"a": 1}})", "expected an array"},
        {R"({"inners": {"x": 5}})", "member \"inners\": Inner must be a JSON object"},
        {R"({"kind": "B"})", "member \"kind\""},
    };
    for (const auto& c : cases) {
        try {
            FromText(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

// Inside the scope a wrong value costs only itself: a member keeps its default, while an array
// element or a map entry is dropped. The notes follow the record's member order, and their paths
// count places in the JSON, so "x" in [1,"x",3] is list[1] although the result is {1, 3}.
TEST(JsonRecordTest, KeepingReadPassesOverWhatIsOfTheWrongKindAndNamesIt) {
    const Json stored = Json::parse(R"({"level":"4","name":"en","list":[1,"x",3],)"
                                    R"("inners":{"a":{"n":"bad"},"b":5,"c":{"n":2}},"maybe":[1],"kind":7})");
    std::vector<std::string> notes;
    probe::Sample s;
    {
        engine::json::KeepingScope keeping(notes);
        engine::json::Read(stored, s);
        probe::Sample other;
        // A root that is no object throws even inside the scope, and it adds no note, as the
        // expected list shows.
        EXPECT_THROW(engine::json::Read(Json::parse("[1]"), other), RecordError) << "not an object at all";
    }
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.name, "en");
    EXPECT_EQ(s.kind, probe::Kind::C);
    EXPECT_EQ(s.list, (std::vector<std::int64_t>{1, 3}));
    ASSERT_EQ(s.inners.size(), 2u);
    EXPECT_EQ(s.inners.at("a").n, 3);
    EXPECT_EQ(s.inners.at("c").n, 2);
    EXPECT_FALSE(s.maybe);
    const std::vector<std::string> expected = {
        R"(member "level": expected an integer, found a text; it keeps its default)",
        R"(member "list[1]": expected an integer, found a text; the element is left out)",
        R"(member "inners.a.n": expected an integer, found a text; it keeps its default)",
        R"(member "inners.b": Inner must be a JSON object, found an integer; the entry is left out)",
        R"(member "maybe": Inner must be a JSON object, found an array; it keeps its default)",
    };
    EXPECT_EQ(notes, expected);
    probe::Sample strict;
    EXPECT_THROW(engine::json::Read(stored, strict), RecordError) << "outside the scope reads stay strict";
}

TEST(JsonRecordTest, TextWriterGivesTheSameValueAsTheValueWriter) {
    probe::Sample s;
    s.big = std::numeric_limits<std::int64_t>::min();
    s.ratio = 2.0;
    s.f = 1e-7f;
    // The space after \x01 ends the hex escape; without it the `e` of "end" would be taken as one
    // more hex digit.
    s.name = "引号\"\\\n\x01 end";
    s.list = {std::numeric_limits<std::int64_t>::max()};
    s.inners["a\"b"].n = -4;
    s.maybe = std::make_shared<probe::Inner>();
    Json value;
    engine::json::Write(value, s);
    std::string text;
    engine::json::WriteText(text, s);
    const Json back = Json::parse(text);
    EXPECT_EQ(back, value) << text;
    // Json equality counts the integer 2 and the float 2.0 as the same value, so the kind of
    // number needs its own check.
    EXPECT_TRUE(back["ratio"].is_number_float()) << "2.0 stays a floating number: " << text;

    // The byte 0xFF can't occur in UTF-8, so the text writer must refuse the name.
    s.name = "bad \xFF";
    text.clear();
    EXPECT_THROW(engine::json::WriteText(text, s), RecordError);
}

TEST(JsonRecordTest, NonFiniteFloatsBecomeNull) {
    probe::Sample s;
    s.ratio = std::numeric_limits<double>::quiet_NaN();
    Json j;
    engine::json::Write(j, s);
    EXPECT_TRUE(j["ratio"].is_null());
    // The null reads as "not given", so a NaN comes back as the member's default and not as NaN.
    EXPECT_EQ(FromText(j.dump()).ratio, 0.30000001192092896);
    std::string text;
    engine::json::WriteText(text, s);
    EXPECT_TRUE(Json::parse(text)["ratio"].is_null());
}

TEST(JsonRecordTest, ParseBuildsWhatTheLibraryBuildsForObjectsOfAnySize) {
    // Large objects take the indexed road; a repeated member keeps its first place, the last value.
    std::string large = "{";
    // The 300 members use only 250 names, so k0 to k49 come twice: k0 must stay in first place but
    // hold 250, not 0. The last comma is used up by "nested".
    for (int i = 0; i < 300; ++i) large += "\"k" + std::to_string(i % 250) + "\":" + std::to_string(i) + ",";
    large += R"("nested":{"b":1,"a":[{"x":1,"x":2}],"b":3}})";
    const char* texts[] = {
        R"({"b":1,"a":2,"b":3})", R"([{"z":null},{"y":[true,-1,2.5e3,"s"]}])", "7", "\"t\"", "{}", "[]"};
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    all.push_back(large);
    for (const std::string& text : all) {
        SCOPED_TRACE(text.substr(0, 40));
        const Json ours = engine::json::Parse(text);
        const Json theirs = Json::parse(text);
        // Comparing dumps rather than values makes the order of the members count too.
        EXPECT_EQ(ours.dump(), theirs.dump());
    }
    for (const char* bad : {"{\"a\":}", "[1,", "{} x", "{\"a\":1,\"a\"}"})
        EXPECT_THROW(engine::json::Parse(bad), Json::parse_error) << bad;
    EXPECT_THROW(engine::json::Parse(std::string(300, '[')), Json::parse_error);
}

}  // namespace
