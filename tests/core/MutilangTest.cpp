#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Application.h"
#include "game/core/Expand.h"
#include "game/core/Mutilang.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace game;

namespace {

class MutilangTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Application::SetPlaying(true);
        Mutilang::ClearCache();
        Table(R"([
            {"key": "a", "cn": "攻击[b]"}, {"key": "b", "cn": "力量"},
            {"key": "t", "cn": "[a][b]", "en": "T"}, {"key": "x", "cn": "X"}, {"key": "y", "cn": "Y"},
            {"key": "xy", "cn": "[x][y]"}, {"key": "hp", "cn": "HP"}, {"key": "both", "cn": "[hp] hp"},
            {"key": "f", "cn": "{0}/{1}"}, {"key": "dup", "cn": "first"}, {"key": "dup", "cn": "second"},
            {"key": "onlyEn", "en": "English"}, {"key": "self", "cn": "[self]!"},
            {"key": "open", "cn": "a]b[c"}, {"key": "empty", "cn": "[]z"},
            {"key": "loneOpen", "cn": "100[%"}, {"key": "loneClose", "cn": "a] b"},
            {"key": "asks", "cn": "找[nobody]和[x]"}
        ])");
    }
    void Table(const std::string& json) {
        gm->usefulAssets.langAsset = std::make_shared<TextAsset>("lang", json);
    }
};

TEST_F(MutilangTest, LooksUpAndExpandsBracketedNames) {
    EXPECT_FALSE(Mutilang::HaveKey("a")) << "nothing is loaded before the first lookup";
    struct Case {
        const char* key;
        const char* text;
    };
    for (const Case& c : {Case{"a", "攻击力量"}, Case{"xy", "XY"}, Case{"both", "HP HP"},
                          Case{"dup", "first"}, Case{"open", "abc"}, Case{"empty", "z"},
                          // Without both kinds of bracket there is nothing to expand: a lone one stays.
                          Case{"loneOpen", "100[%"}, Case{"loneClose", "a] b"}})
        EXPECT_EQ(Mutilang::Get(c.key), c.text) << c.key;
    EXPECT_EQ(Mutilang::Get(""), "");
    EXPECT_TRUE(Mutilang::HaveKey("a"));
    EXPECT_EQ(log.Count(LogLevel::Error, "重复key:dup"), 1u);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(MutilangTest, AMissingBracketedNameComesOutAsTheNameWithItsWarning) {
    EXPECT_EQ(Mutilang::Get("asks"), "找nobody和X");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"<color=#00FFFF>不存在的key[nobody]</color>"}));
}

TEST_F(MutilangTest, ArgumentsApplyAfterExpansionAndMissingKeysComeBackUnformatted) {
    EXPECT_EQ(Mutilang::Get("f", 3, 5), "3/5");
    // A missing key comes back exactly as given: its {0} is not filled in, which keeps the fault
    // visible in the shown text.
    EXPECT_EQ(Mutilang::Get("{0} missing", 3), "{0} missing");
    EXPECT_EQ(Mutilang::Get("onlyEn"), "onlyEn") << "a row without the column is ignored";
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"<color=#00FFFF>不存在的key[{0} missing]</color>",
                                        "<color=#00FFFF>不存在的key[onlyEn]</color>"}));
    // The switch is static, so it is turned off again at once. The warning count staying at 2
    // shows that the lookup in between was silent.
    Mutilang::ignoreError = true;
    Mutilang::Get("quiet");
    Mutilang::ignoreError = false;
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(MutilangTest, ACycleIsCutAndReportedWhileSharedNamesAreNot) {
    // The raw string needs its own delimiter, because the text of c2 ends in a bracket and a
    // quote, which would close a plain one.
    Table(R"json([
        {"key": "self", "cn": "[self]!"}, {"key": "c1", "cn": "<[c2]>"}, {"key": "c2", "cn": "([c3])"},
        {"key": "c3", "cn": "[c1]."}, {"key": "d", "cn": "[e]+[e]+[f]"}, {"key": "e", "cn": "[f]"},
        {"key": "f", "cn": "F"}, {"key": "both", "cn": "[d] [c3]"}
    ])json");
    // Loads the table now, so that the next lines can add entries to it directly.
    Mutilang::Init();
    // A long name, searched for in a text that holds it three times over.
    const std::string w(70, 'w');
    (*Mutilang::LangConfigDic)[w] = "W";
    (*Mutilang::LangConfigDic)["long"] = "[" + w + "]" + w + w + "wwwww";
    struct Case {
        const char* key;
        const char* text;
        const char* error;  // empty: none
    };
    // A name that is already being expanded is left as bare text. For c1 the path runs c1, c2, c3
    // and back to c1, which gives <(c1.)>. "both" is not part of the cycle itself, so its report
    // starts at c3, where the cycle is entered.
    const Case cases[] = {
        {"self", "self!", "\"self\" refers to itself through self → self;"},
        {"c1", "<(c1.)>", "\"c1\" refers to itself through c1 → c2 → c3 → c1;"},
        {"c2", "(<c2>.)", "\"c2\" refers to itself through c2 → c3 → c1 → c2;"},
        // A name met twice through different entries is shared, not a cycle.
        {"d", "F+F+F", ""},
        {"both", "F+F+F <(c3)>.", "through c3 → c1 → c2 → c3;"},
        {"long", "WWWwwwww", ""},
    };
    for (const Case& c : cases) {
        // Cleared for each key so that the error count below belongs to this lookup alone.
        log.Clear();
        EXPECT_EQ(Mutilang::Get(c.key), c.text) << c.key;
        const auto errors = log.Texts(LogLevel::Error);
        if (*c.error == '\0') {
            EXPECT_TRUE(errors.empty()) << c.key;
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.key;
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
}

TEST_F(MutilangTest, ChainsOfAnyDepthExpand) {
    // Far deeper than a call per level could go, and with no bound of its own.
    constexpr int kDepth = 50000;
    auto table = std::make_unique<std::map<std::string, std::string>>();
    const auto name = [](char c, int i) { return c + std::to_string(i); };
    for (int i = 0; i < kDepth; ++i) {
        (*table)[name('n', i)] = "[" + name('n', i + 1) + "]";
        // This chain is shorter because its text grows by one x per level; the result is 2000 of
        // them around an empty end.
        if (i < 2000) (*table)[name('g', i)] = "[" + name('g', i + 1) + "]x";
    }
    (*table)[name('n', kDepth)] = "end";
    (*table)[name('g', 2000)] = "";
    // The finished table is put in place directly, so no JSON is parsed and the asset is not used.
    Mutilang::LangConfigDic = std::move(table);
    EXPECT_EQ(Mutilang::Get("n0"), "end");
    EXPECT_EQ(Mutilang::Get("g0"), std::string(2000, 'x'));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(MutilangTest, OneExpansionStopsAtItsSizeBounds) {
    // Each entry names the next twice: 2^40 copies of the last text.
    auto table = std::make_unique<std::map<std::string, std::string>>();
    // For example, twice('e', 0) gives [e1][e1].
    const auto twice = [](char c, int i) {
        const std::string next = c + std::to_string(i + 1);
        return "[" + next + "][" + next + "]";
    };
    for (int i = 0; i < 40; ++i) {
        (*table)['e' + std::to_string(i)] = twice('e', i);
        (*table)['z' + std::to_string(i)] = twice('z', i);
    }
    (*table)["e40"] = "ab";
    (*table)["z40"] = "";
    // A text near the size bound searched for one name after another.
    (*table)["big"] = std::string(60000, '.');
    (*table)["a"] = "A";
    // Each of the 300 names means another pass over about 60000 bytes, some 18 million in all.
    // That exceeds the work bound of 16777216, although the text itself would stay under 65536
    // bytes.
    std::string many = "[big]";
    for (int i = 0; i < 300; ++i) many += "[a]";
    (*table)["many"] = many;
    Mutilang::LangConfigDic = std::move(table);

    // When a bound is hit the entry's own text comes back unexpanded, not a partly expanded one.
    EXPECT_EQ(Mutilang::Get("e0"), "[e1][e1]") << "left as written";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "expanding \"e0\" makes a text longer than 65536 bytes"));
    EXPECT_EQ(Mutilang::Get("z0"), "") << "each entry is expanded once, so an empty end is cheap";
    EXPECT_EQ(Mutilang::Get("many"), many);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "expanding \"many\" copies and searches more than 16777216 bytes"));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

TEST_F(MutilangTest, TheColumnIsTheSettingsLanguageReadAtLoad) {
    auto settings = std::make_shared<coretest::FakeSettings>();
    settings->language = "en";
    // Set before the first lookup, since that lookup loads the table and fixes the column.
    gm->settingData = settings;
    EXPECT_EQ(Mutilang::Get("onlyEn"), "English");
    settings->language = "cn";
    EXPECT_EQ(Mutilang::Get("onlyEn"), "English") << "kept until the cache is cleared";
    Mutilang::ClearCache();
    EXPECT_EQ(Mutilang::Get("t"), "攻击力量力量") << "names replace in turn, inside inserted text too";
}

TEST_F(MutilangTest, TheShippedTableParsesInBothLanguages) {
    gm->usefulAssets.langAsset = Assets::LoadText("Lang/Mutilang.json");
    ASSERT_TRUE(gm->usefulAssets.langAsset);
    // The keys in this table are the Chinese texts themselves, so looking one up in Chinese gives
    // it back.
    EXPECT_EQ(Mutilang::Get("得到了一把钥匙!"), "得到了一把钥匙!");
    // The xxx belongs to the key; the table's text has a placeholder there, which takes the
    // argument.
    EXPECT_EQ(Mutilang::Get("任务xxx已完成", "A"), "任务A已完成");
    auto settings = std::make_shared<coretest::FakeSettings>();
    settings->language = "en";
    gm->settingData = settings;
    // Without this the Chinese column would stay loaded and the English checks would fail.
    Mutilang::ClearCache();
    EXPECT_EQ(Mutilang::Get("得到了一把钥匙!"), "Got a key!");
    EXPECT_EQ(Mutilang::Get("获得{0}×{1}(当前共有{2})", "Key", 1, 2), "Got Key ×1 (now 2)");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(MutilangTest, AMissingOrBrokenTableIsReportedOnce) {
    gm->usefulAssets.langAsset = nullptr;
    EXPECT_EQ(Mutilang::Get("a"), "a");
    // A second lookup without an asset must not repeat the error, so the failure is remembered.
    EXPECT_EQ(Mutilang::Get("b"), "b");
    // A different asset is tried without clearing the cache, and its own fault is again reported
    // once for two lookups.
    Table("{\"not\": \"rows\"}");
    EXPECT_EQ(Mutilang::Get("a"), "a");
    EXPECT_EQ(Mutilang::Get("a"), "a");
    EXPECT_EQ(log.Count(LogLevel::Error, "no table asset"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a JSON array"), 1u);
}

TEST_F(MutilangTest, HourTextsUseTheTable) {
    Table(R"([{"key": "小时", "cn": "h"}, {"key": "分钟", "cn": "m"}])");
    // The fraction becomes minutes, 0.5 * 60 = 30, and a part that is zero is left out.
    EXPECT_EQ(Expand::FormatHourString(1.5f), "1h30m");
    EXPECT_EQ(Expand::FormatHourString(2), "2h");
    EXPECT_EQ(Expand::FormatHourString(0.25f), "15m");
    // 1.999 hours are 119.94 minutes. They round to 120 before the split, so the result is 2h and
    // not 1h60m.
    EXPECT_EQ(Expand::FormatHourString(1.999f), "2h");
}

}  // namespace
