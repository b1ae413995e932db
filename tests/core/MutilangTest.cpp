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
            {"key": "open", "cn": "a]b[c"}, {"key": "empty", "cn": "[]z"}
        ])");
    }
    void TearDown() override { Mutilang::ClearCache(); }
    void Table(const std::string& json) { gm->usefulAssets.langAsset = std::make_shared<TextAsset>("lang", json); }
};

TEST_F(MutilangTest, LooksUpAndExpandsBracketedNames) {
    EXPECT_FALSE(Mutilang::HaveKey("a")) << "nothing is loaded before the first lookup";
    struct Case {
        const char* key;
        const char* text;
    };
    for (const Case& c : {Case{"a", "攻击力量"}, Case{"xy", "XY"}, Case{"both", "HP HP"}, Case{"dup", "first"},
                          Case{"open", "abc"}, Case{"empty", "z"}})
        EXPECT_EQ(Mutilang::Get(c.key), c.text) << c.key;
    EXPECT_EQ(Mutilang::Get(""), "");
    EXPECT_TRUE(Mutilang::HaveKey("a"));
    EXPECT_EQ(log.Count(LogLevel::Error, "重复key:dup"), 1u);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(MutilangTest, ArgumentsApplyAfterExpansionAndMissingKeysComeBackUnformatted) {
    EXPECT_EQ(Mutilang::Get("f", 3, 5), "3/5");
    EXPECT_EQ(Mutilang::Get("{0} missing", 3), "{0} missing");
    EXPECT_EQ(Mutilang::Get("onlyEn"), "onlyEn") << "a row without the column is ignored";
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"<color=#00FFFF>不存在的key[{0} missing]</color>",
                                        "<color=#00FFFF>不存在的key[onlyEn]</color>"}));
    Mutilang::ignoreError = true;
    Mutilang::Get("quiet");
    Mutilang::ignoreError = false;
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(MutilangTest, SelfReferenceEndsWithAnError) {
    const std::string text = Mutilang::Get("self");
    EXPECT_NE(text.find('!'), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refers to itself"));
}

TEST_F(MutilangTest, TheColumnIsTheSettingsLanguageReadAtLoad) {
    auto settings = std::make_shared<coretest::FakeSettings>();
    settings->language = "en";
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
    EXPECT_EQ(Mutilang::Get("得到了一把钥匙!"), "得到了一把钥匙!");
    EXPECT_EQ(Mutilang::Get("任务xxx已完成", "A"), "任务A已完成");
    auto settings = std::make_shared<coretest::FakeSettings>();
    settings->language = "en";
    gm->settingData = settings;
    Mutilang::ClearCache();
    EXPECT_EQ(Mutilang::Get("得到了一把钥匙!"), "Got a key!");
    EXPECT_EQ(Mutilang::Get("获得{0}×{1}(当前共有{2})", "Key", 1, 2), "Got Key ×1 (now 2)");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(MutilangTest, AMissingOrBrokenTableIsReportedOnce) {
    gm->usefulAssets.langAsset = nullptr;
    EXPECT_EQ(Mutilang::Get("a"), "a");
    EXPECT_EQ(Mutilang::Get("b"), "b");
    Table("{\"not\": \"rows\"}");
    EXPECT_EQ(Mutilang::Get("a"), "a");
    EXPECT_EQ(Mutilang::Get("a"), "a");
    EXPECT_EQ(log.Count(LogLevel::Error, "no table asset"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not a JSON array"), 1u);
}

TEST_F(MutilangTest, HourTextsUseTheTable) {
    Table(R"([{"key": "小时", "cn": "h"}, {"key": "分钟", "cn": "m"}])");
    EXPECT_EQ(Expand::FormatHourString(1.5f), "1h30m");
    EXPECT_EQ(Expand::FormatHourString(2), "2h");
    EXPECT_EQ(Expand::FormatHourString(0.25f), "15m");
    EXPECT_EQ(Expand::FormatHourString(1.999f), "2h");
}

}  // namespace
