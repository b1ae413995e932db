/*
 * Feeds JSON version data to the version check and compares the resulting update prompt, its texts
 * and the log with what the versions call for. The first test sends the data through a real HTTP
 * download, while the later ones hand the text straight to `checkVer`, so that parsing, refusal
 * and button taps can be tried without a server. The panel on screen is reached through the
 * manager's panel stack, which is why a manager must exist before `Prompt()` is called. The last
 * test needs no scene: it covers the conversion between version text and number on which the
 * comparisons rest.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/onlineconfig/Expand.h"
#include "game/onlineconfig/InterfaceToOnlineConfigMng.h"
#include "tests/onlineconfig/OnlineConfigFixture.h"
#include "tests/support/LoopbackHttp.h"

using namespace engine;
using namespace testsupport;
using namespace onlineconfigtest;
using game::InterfaceToOnlineConfigMng;

namespace {

// Version data with the given JSON values for the platforms' latest and minimum versions.
std::string VersionData(const std::string& latest, const std::string& minimum,
                        const std::string& updatePath = "\"https://apps.invalid/daynight.apk\"") {
    // The arguments are spliced in as raw JSON, so a caller that wants a string must bring its own
    // quotes; this lets a case pass `1.5` or `{}` instead. The `cn` texts are out of version
    // order, with 1.2.2 between 1.2.4 and 1.3.0, and the iOS version is far higher than the
    // others, so reading the wrong platform would show.
    return "{\"最新版本\": {\"Android\": " + latest + ", \"iOS\": \"9.9.9\"}," +
           " \"最小版本\": {\"Android\": " + minimum + "}," +
           " \"更新内容\": {\"en\": {\"1.2.4\": \"Fixes\"}, \"cn\": {\"1.2.4\": \"修复闪退\", \"1.2.2\": "
           "\"旧的\", \"1.3.0\": \"新的关卡\"}}," +
           " \"更新路径\": {\"Android\": " + updatePath + "}," + " \"自定义参数\": {}}";
}

class VersionCheckTest : public OnlineConfigTest {
protected:
    // The open update prompt, or none.
    CheckVersionUpdatePanel* Prompt() const {
        // Looks at the top of the stack alone: a panel of another type lying above the prompt
        // would also give null. `OnlineConfigManager::instance` must be set, since it is not
        // checked.
        const auto& stack = OnlineConfigManager::instance->uiManager->panelStack;
        return stack.empty() ? nullptr : dynamic_cast<CheckVersionUpdatePanel*>(stack.back().Get());
    }
};

TEST_F(VersionCheckTest, DownloadedVersionDataBringsTheOptionalOrMandatoryPromptOrNone) {
    // `local` is plain text, while `latest` and `minimum` are raw JSON. `error` is a fragment of
    // the expected message, and an empty one means that no error at all may be logged.
    struct Case {
        std::string local, latest, minimum;
        bool prompt, mustUpdate;
        std::string texts, error;
    };
    const std::vector<Case> cases = {
        {"1.2.3", "\"1.2.10\"", "\"1.0.0\"", true, false, "修复闪退\n新的关卡", ""},
        {"1.2.3", "\"1.3.0\"", "\"1.3.0\"", true, true, "修复闪退\n新的关卡", ""},
        {"1.2.3", "\"1.3.0\"", "\"1.2.3\"", true, false, "修复闪退\n新的关卡", ""},  // exactly at the minimum
        {"1.3.0", "\"1.3.0\"", "\"1.0.0\"", false, false, "", ""},
        {"1.9.9", "\"1.10.0\"", "\"1.0.0\"", true, false, "", ""},
        {"1.2.3.4", "\"1.2.3\"", "\"1.0.0\"", false, false, "", ""},
        {"1.2.3", "\"1.3\"", "\"1.0.0\"", false, false, "",
         "latest version of \"Android\" \"1.3\" is not three"},
        {"1.2.3", "1.5", "\"1.0.0\"", false, false, "", "latest version of \"Android\" \"1.5\" is not three"},
        {"1.2.3", "\"1.3.0\"", "\"first\"", false, false, "", "minimum version of \"Android\" \"first\""},
        {"dev", "\"1.3.0\"", "\"1.0.0\"", false, false, "", "the version of this build \"dev\" is not three"},
    };
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Running());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.local + " against " + c.latest + " / " + c.minimum);
        log.Clear();
        Application::SetVersion(c.local);
        const std::string path = "/version" + std::to_string(i);
        // The body is sent in GB2312 and its header says so. The Chinese section names match only
        // if the download is decoded by that charset, so a wrong decoding fails the case.
        server.Serve(path, 200, Gb2312(VersionData(c.latest, c.minimum)), "text/plain; charset=gb2312");

        // As a game that turns the package on would: the downloaded text goes to the version check.
        auto& entry = scene().CreateObject("OnlineConfig").AddComponent<InterfaceToOnlineConfigMng>();
        // The address has to be in place before `Init`. The handler below is added after it, which
        // works because the download completes in a later frame.
        entry.onlineConfigURL = server.Url(path);
        entry.Init("Android", "cn");
        bool checked = false;
        entry.OnDownloadOnlineConfigFinish.Add(*this, [&](const std::optional<std::string>& text) {
            // A failed `ASSERT_TRUE` leaves just this lambda, not the test, and `checked` then
            // stays false.
            ASSERT_TRUE(text);
            entry.onlineConfigManager->checkVer->Init(*text);
            checked = true;
        });
        FramesUntil([&] { return checked; });

        // Nothing closes a prompt between cases. The fourth case expects none right after the
        // third left one open, so the loop also relies on each `Init` starting with an empty panel
        // stack.
        CheckVersionUpdatePanel* prompt = Prompt();
        ASSERT_EQ(prompt != nullptr, c.prompt);
        if (prompt) {
            EXPECT_EQ(prompt->mustUpdate, c.mustUpdate);
            ASSERT_TRUE(prompt->btn_Update && prompt->btn_DontUpdate && prompt->txt_UpdateText);
            // The casts give the three widgets one common pointer type, which the braced list
            // needs.
            for (const Component* widget : {static_cast<const Component*>(prompt->btn_Update.Get()),
                                            static_cast<const Component*>(prompt->btn_DontUpdate.Get()),
                                            static_cast<const Component*>(prompt->txt_UpdateText.Get())})
                EXPECT_TRUE(Inside(*prompt, *widget)) << widget->gameObject().name();
            EXPECT_EQ(prompt->txt_UpdateText->text, c.texts);
            EXPECT_EQ(prompt->btn_DontUpdate->gameObject().activeInHierarchy(), !c.mustUpdate);
            EXPECT_TRUE(prompt->btn_Update->gameObject().activeInHierarchy());
        }
        if (c.error.empty()) {
            // Comparing the whole list, not just its size, makes a failure print the unexpected
            // messages.
            EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.error;
        }
    }
}

TEST_F(VersionCheckTest, LeavesKeepTheirJsonTextAndUpdateTextsFollowTheDataOrder) {
    Build();
    CheckVersionUpdate& check = *manager->checkVer;
    // The text is set directly and parsed without `Init`, so the stored values can be examined
    // without a prompt. Several leaves are deliberately not strings.
    check.OnlineVersionData = R"({"最新版本": {"Android": "1.3.0", "Win": 2},
        "最小版本": {"Android": "1.0.0"},
        "更新内容": {"cn": {"1.2.4": "a", "beta": "skipped", "1.2.2": "b", "1.3.0": 1.5, "1.2.5": true}},
        "更新路径": {"Android": "https://apps.invalid/a"},
        "自定义参数": {"n": null, "list": [1, "x"], "o": {"k": false}}})";
    ASSERT_TRUE(check.ParseOnlineData());
    const auto& info = check.OnlineVersionInfos;
    EXPECT_EQ(*info.latestVersionDict.Find("Win"), "2");
    std::vector<std::string> custom;
    for (const auto& [key, value] : info.customedParamDict) custom.push_back(key + "=" + value);
    // Leaves that are not strings are stored as compact JSON text, which is why the blank in `[1,
    // "x"]` is gone. The entries also keep the order of the data.
    EXPECT_EQ(custom, (std::vector<std::string>{"n=null", "list=[1,\"x\"]", "o={\"k\":false}"}));
    // Versions above 1002003 qualify: 1.2.4, 1.3.0 and 1.2.5, listed in that order because the
    // data has them so. 1.2.2 is too old, and `beta` has no number to compare.
    EXPECT_EQ(check.GetUpdateTexts(*Expand::StringToNumberVersion("1.2.3")), "a\n1.5\ntrue");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"beta\" is skipped"));
    // The comparison is strict, so the text of the local version itself is left out.
    EXPECT_EQ(check.GetUpdateTexts(*Expand::StringToNumberVersion("1.3.0")), "");
    manager->LocalLanguageId = "fr";
    // From version 0 every numbered entry would be newer, so the empty result can come only from
    // the language without texts.
    EXPECT_EQ(check.GetUpdateTexts(0), "");
}

TEST_F(VersionCheckTest, VersionDataOfTheWrongShapeIsRefusedWholeAndBringsNoPrompt) {
    const std::string good = VersionData("\"1.3.0\"", "\"1.0.0\"");
    std::string noCustom = good;
    // Gives well-formed JSON that lacks one section. If `VersionData` stopped containing this
    // piece, `find` would return `npos` and `replace` would throw, so the case cannot turn into
    // good data unnoticed.
    noCustom.replace(noCustom.find(", \"自定义参数\": {}"), std::string(", \"自定义参数\": {}").size(), "");
    // The texts go from no JSON at all, through a wrong root and a missing brace, to a missing
    // section and sections or languages that hold a string where an object belongs.
    const std::vector<std::string> texts = {
        "",
        "<html>404</html>",
        "[1, 2]",
        "{\"最新版本\": {\"Android\": \"1.3.0\"}",
        noCustom,
        R"({"最新版本": "1.3.0", "最小版本": {}, "更新内容": {}, "更新路径": {}, "自定义参数": {}})",
        R"({"最新版本": {"Android": "1.3.0"}, "最小版本": {}, "更新内容": {"cn": "x"}, "更新路径": {},)"
        R"( "自定义参数": {}})",
    };
    Application::SetVersion("1.2.3");
    Build();
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        log.Clear();
        manager->checkVer->Init(text);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the version data is refused"));
        // Some of these texts have a valid section for the latest version. It must stay empty all
        // the same, since a refusal keeps no part of the data.
        EXPECT_TRUE(manager->checkVer->OnlineVersionInfos.latestVersionDict.empty());
        EXPECT_EQ(Prompt(), nullptr);
    }
    // Good data on the same object shows that the refusals left nothing behind that blocks a later
    // check.
    manager->checkVer->Init(good);
    EXPECT_NE(Prompt(), nullptr) << "the same check with whole data";
}

TEST_F(VersionCheckTest, TappedButtonsOpenTheUpdateAddressAndCloseOnlyAnOptionalPrompt) {
    struct Case {
        const char* minimum;
        const char* updatePath;
        bool update;  // taps "update", else "don't update"
        bool staysOpen;
        std::string logged;
    };
    // With the local version at 1.2.3, a minimum of 1.3.0 makes the prompt mandatory. Whether it
    // closes depends on that alone, not on whether the address was opened: the refused `{}` still
    // closes an optional prompt. That path is an object in the data and reaches the address check
    // as its JSON text.
    const std::vector<Case> cases = {
        {"\"1.0.0\"", "\"https://apps.invalid/daynight.apk\"", true, false,
         "open URL: https://apps.invalid/daynight.apk"},
        {"\"1.3.0\"", "\"https://apps.invalid/daynight.apk\"", true, true,
         "open URL: https://apps.invalid/daynight.apk"},
        {"\"1.0.0\"", "\"https://apps.invalid/daynight.apk\"", false, false, ""},
        {"\"1.3.0\"", "\"file:///sdcard/daynight.apk\"", true, true, "URL refused"},
        {"\"1.0.0\"", "{}", true, false, "URL refused, only http and https addresses are opened: {}"},
    };
    Application::SetVersion("1.2.3");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + " " + c.updatePath);
        Build().checkVer->Init(VersionData("\"1.3.0\"", c.minimum, c.updatePath));
        log.Clear();
        // A `Handle` turns false once its panel is gone, so it can still be tested after the tap,
        // where a raw pointer would dangle.
        Handle<CheckVersionUpdatePanel> prompt = Prompt();
        ASSERT_TRUE(prompt);
        Tap(c.update ? *prompt->btn_Update : *prompt->btn_DontUpdate);
        EXPECT_EQ(static_cast<bool>(prompt), c.staysOpen);
        EXPECT_EQ(Prompt(), c.staysOpen ? prompt.Get() : nullptr);
        if (!c.logged.empty()) {
            EXPECT_NE(log.IndexOf(c.logged), LogCapture::npos) << c.logged;
        }
        // Covers the opposite direction too: a refused address or a tap on "don't update" must not
        // log an opened one.
        EXPECT_EQ(log.Contains(LogLevel::Info, "open URL"), c.logged.starts_with("open URL"));
        if (prompt) prompt->Close();
    }
}

TEST_F(VersionCheckTest, APromptShownAgainTakesTheNewTextsAndWhetherItIsMandatory) {
    Application::SetVersion("1.2.3");
    Build();
    manager->checkVer->Init(VersionData("\"1.3.0\"", "\"1.3.0\""));
    Handle<CheckVersionUpdatePanel> prompt = Prompt();
    ASSERT_TRUE(prompt);
    ASSERT_FALSE(prompt->btn_DontUpdate->gameObject().activeSelf());

    // Lowers the minimum below the local version and changes one text, so both the mandatory state
    // and the texts of the open prompt have to change.
    std::string optional = VersionData("\"1.3.0\"", "\"1.0.0\"");
    optional.replace(optional.find("新的关卡"), std::string("新的关卡").size(), "更多关卡");
    manager->checkVer->Init(optional);
    EXPECT_EQ(Prompt(), prompt.Get()) << "the open prompt, not a second one";
    EXPECT_FALSE(prompt->mustUpdate);
    EXPECT_TRUE(prompt->btn_DontUpdate->gameObject().activeSelf());
    EXPECT_EQ(prompt->txt_UpdateText->text, "修复闪退\n更多关卡");
    Tap(*prompt->btn_DontUpdate);
    EXPECT_FALSE(prompt);
}

TEST(VersionNumberTest, ThreeNumbersMakeOneNumberAndBack) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> number;
    };
    // The number is first * 1000000 + second * 1000 + third, so 1.2.3 gives 1000000 + 2000 + 3 =
    // 1002003. 2147.999.999 is above the 32-bit maximum of 2147483647 and therefore needs the
    // 64-bit type. Whatever follows a third dot is ignored, but signs, blanks and empty parts are
    // refused. A part of nine digits passes, and the one of ten does not.
    const std::vector<Case> cases = {
        {"1.2.3", 1002003},
        {"1.10.0", 1010000},
        {"1.2.3.4", 1002003},
        {"1.2.3.beta", 1002003},
        {"0.0.0", 0},
        {"2147.999.999", 2147999999},
        {"999999999.0.0", 999999999000000},
        {"", std::nullopt},
        {"1", std::nullopt},
        {"1.2", std::nullopt},
        {"1.2.", std::nullopt},
        {"1..3", std::nullopt},
        {"a.b.c", std::nullopt},
        {"-1.2.3", std::nullopt},
        {"+1.2.3", std::nullopt},
        {" 1.2.3", std::nullopt},
        {"1.2.3 ", std::nullopt},
        {"1234567890.0.0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand::StringToNumberVersion(c.text), c.number) << c.text;
    EXPECT_GT(Expand::StringToNumberVersion("1.10.0"), Expand::StringToNumberVersion("1.9.9"));
    // These texts have exactly three parts, with the last two at most 999; a fourth part would be
    // lost on the way back.
    for (const char* text : {"1.2.3", "1.10.0", "0.0.0", "2147.999.999", "10.0.7"})
        EXPECT_EQ(Expand::NumberToStringVersion(*Expand::StringToNumberVersion(text)), text);
}

}  // namespace
