#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Random.h"

using namespace engine;

namespace {

TEST(FormatTest, PlaceholdersAndNumberForms) {
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
        const char* text;
    };
    // Halves round away from zero, so 2.25 gives 2.3, and a negative number that rounds to zero
    // loses its sign. A placeholder that cannot be read, or whose index has no argument, stays in
    // the text as written.
    const std::vector<Case> cases = {
        {"{0}/{1}", {3, 5}, "3/5"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{0:0.0}", {2.25}, "2.3"},
        {"{0:0.0}", {-0.04}, "0.0"},
        {"{0:00}", {5.0f}, "05"},
        {"{0:00}", {123}, "123"},
        {"{0:0.##}", {1.5}, "1.5"},
        {"{0:#,0}", {1234567}, "1,234,567"},
        {"{0:F2}", {1.0 / 3}, "0.33"},
        {"{0:D3}", {7}, "007"},
        {"{0:N1}", {12345.67}, "12,345.7"},
        {"{0,4}|{1,-3}|", {"ab", "c"}, "  ab|c  |"},
        {"{{0}} {0}", {1}, "{0} 1"},
        {"{2} {x} {0", {1}, "{2} {x} {0"},
        {"{0} {1}", {0.1f, true}, "0.1 True"},
        {"{0}", {1e-7}, "1E-07"},
        // Widths past the limit, down to the most negative integer, are not read.
        {"{0,-2147483648}|{0,2147483647}", {1}, "{0,-2147483648}|{0,2147483647}"},
        {"{0,1001}|{0,-1001}", {1}, "{0,1001}|{0,-1001}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.pattern, c.args), c.text) << c.pattern;
    // 1000 is the widest field accepted; a positive width pads on the left and a negative one on
    // the right.
    EXPECT_EQ(Format("{0,1000}", {"x"}), std::string(999, ' ') + "x");
    EXPECT_EQ(Format("{0,-1000}", {"x"}), "x" + std::string(999, ' '));
    EXPECT_EQ(ToText(0.3f), "0.3");
    EXPECT_EQ(ToText(2.0), "2");
}

TEST(RandomTest, StateRestoresTheSequence) {
    Random::InitState(99);
    const RandomState saved = Random::state();
    const int a = Random::Range(0, 1000);
    const float b = Random::Range(0.0f, 1.0f);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 100; ++i) {
        // With the bounds reversed the first is still included and the second is not, so the
        // results are 3, 4 or 5.
        const int r = Random::Range(5, 2);
        ASSERT_GT(r, 2);
        ASSERT_LE(r, 5);
    }
}

// Sets the process's time zone while it lives, and puts back the one before.
class ZoneForTest {
public:
    explicit ZoneForTest(const char* zone) {
        if (const char* old = std::getenv("TZ")) before_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneForTest() {
        if (before_)
            ::setenv("TZ", before_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ZoneForTest(const ZoneForTest&) = delete;
    ZoneForTest& operator=(const ZoneForTest&) = delete;

private:
    std::optional<std::string> before_;
};

TEST(DateTimeTest, CivilArithmeticAndZones) {
    const DateTime leap{2024, 2, 28, 23, 59, 30};
    EXPECT_EQ(leap.AddSeconds(60), (DateTime{2024, 2, 29, 0, 0, 30}));
    EXPECT_EQ(DateTime::FromCivilSeconds(-1), (DateTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ(DateTime::FromUnixUtc(951782400), (DateTime{2000, 2, 29, 0, 0, 0}));
    // Local time follows the zone the process is in, whatever the machine's.
    struct Case {
        const char* zone;
        DateTime local;
    };
    for (const Case& c : {Case{"UTC", {1970, 1, 1, 0, 0, 0}}, Case{"CST-8", {1970, 1, 1, 8, 0, 0}},
                          Case{"EST5", {1969, 12, 31, 19, 0, 0}}}) {
        const ZoneForTest zone(c.zone);
        EXPECT_EQ(DateTime::FromUnixLocal(0), c.local) << c.zone;
        EXPECT_EQ(DateTime::FromUnixUtc(0), (DateTime{1970, 1, 1, 0, 0, 0})) << c.zone;
    }
}

}  // namespace
