/*
 * Checks the scene component that downloads the online configuration and then builds the manager,
 * and the manager's fallback when its canvas template is unusable. The first test serves good,
 * missing, oddly encoded, slow and unreachable configurations, and steps frames until the finish
 * event is raised. The second skips the download, calling Build() directly after changing the
 * registered templates.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/onlineconfig/InterfaceToOnlineConfigMng.h"
#include "tests/onlineconfig/OnlineConfigFixture.h"
#include "tests/support/LoopbackHttp.h"

using namespace engine;
using namespace testsupport;
using namespace onlineconfigtest;
using game::InterfaceToOnlineConfigMng;

namespace {

class EntryTest : public OnlineConfigTest {
protected:
    // The download is not started here, so a test can subscribe to the finish event before it
    // calls Init.
    InterfaceToOnlineConfigMng& Entry(const std::string& url) {
        auto& entry = scene().CreateObject("OnlineConfig").AddComponent<InterfaceToOnlineConfigMng>();
        entry.onlineConfigURL = url;
        return entry;
    }
};

TEST_F(EntryTest, EveryDownloadEndsOnceWithTheTextOrNoneAndBuildsTheManager) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Running());
    const std::string text = "{\"最新版本\": {\"Android\": \"1.2.3\"}, \"说明\": \"中文，“引号”。\"}";
    server.Serve("/config", 200, Gb2312(text), "text/plain; charset=gb2312");
    server.Serve("/missing", 404, "not here", "text/plain");
    // GBK characters beyond GB 2312 (喆堃), then a byte no GB 18030 sequence starts with.
    server.Serve("/gbk", 200, "{\"\x86\xB4\x88\xD2\": \"\xFF ok\"}", "text/plain; charset=gb2312");
    // A server slower than frames: 2 s of real time while 30 s of frame time would have passed long ago.
    server.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        res.set_content("{}", "text/plain");
    });

    // An empty text means the event must carry none; an empty logged means no message is looked
    // for.
    struct Case {
        std::string url;
        std::optional<std::string> text;
        LogLevel level;
        std::string logged;
        float frameSeconds;  // frames of this length until the download ends
    };
    // The reported position counts from zero: in the GBK answer the opening brace and quote are
    // bytes 0 and 1, the two characters 2 to 5, the next quote, colon, space and quote 6 to 9, and
    // the bad byte is 10.
    const std::vector<Case> cases = {
        {server.Url("/config"), text, LogLevel::Info, "", kFrame},
        {server.Url("/missing"), std::nullopt, LogLevel::Info, "failed: HTTP status 404", kFrame},
        {server.Url("/gbk"), "{\"喆堃\": \"\uFFFD ok\"}", LogLevel::Warning,
         "online configuration from " + server.Url("/gbk") +
             ": an invalid GB18030 sequence at byte 10 is read as U+FFFD",
         kFrame},
        {server.Url("/slow"), "{}", LogLevel::Info, "", 0.5f},
        {LoopbackUrl(ClosedLoopbackPort(), "/config"), std::nullopt, LogLevel::Info, "failed: ", kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log.Clear();
        auto& entry = Entry(c.url);
        std::vector<std::optional<std::string>> raised;
        entry.OnDownloadOnlineConfigFinish.Add(
            *this, [&raised](const std::optional<std::string>& t) { raised.push_back(t); });
        entry.Init("Android", "cn");
        EXPECT_TRUE(raised.empty()) << "the download ends on a later frame";
        // Each turn sleeps at least 1 ms, so the bound allows 10 s or more of real time, enough
        // for the 2 s answer. At 0.5 s a frame, 60 turns already make 30 s of frame time.
        for (int i = 0; i < 10000 && raised.empty(); ++i) {
            Frame(c.frameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Extra frames give a second, unwanted event the chance to show up before the count is
        // checked.
        Frames(3);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0], c.text);
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.level, c.logged)) << c.logged;
        }
        if (c.text) {
            EXPECT_FALSE(log.Contains(LogLevel::Info, "failed")) << "an answer that came is no failure";
        }

        // Holds for the failed downloads too: the manager is built whether or not a text came.
        ASSERT_TRUE(entry.onlineConfigManager);
        const OnlineConfigManager& built = *entry.onlineConfigManager;
        // Each case adds another entry to the same scene, so the shared instance must be the
        // manager built last.
        EXPECT_EQ(OnlineConfigManager::instance, &built);
        EXPECT_EQ(built.LocalPlatformId, "Android");
        EXPECT_EQ(built.LocalLanguageId, "cn");
        EXPECT_TRUE(built.uiManager && built.checkVer && built.recommendApp);
        ASSERT_TRUE(built.onlineConfigCanvas);
        EXPECT_TRUE(built.onlineConfigCanvas->isRootCanvas()) << "the canvas sits at the scene root";
        EXPECT_GT(built.onlineConfigCanvas->sortingOrder, 0) << "above the game's own interface";
        ASSERT_TRUE(built.downloadHandler);
        EXPECT_EQ(&built.downloadHandler->gameObject(), &built.onlineConfigCanvas->gameObject());
    }
}

TEST_F(EntryTest, WithoutAUsableCanvasTemplateThePanelsGoOnABareCanvas) {
    // Drops the templates the fixture registered; only the list panel's is put back, since it is
    // opened below.
    Assets::Reset();
    RegisterTemplate("Prefab/Panel/MultiAppRecommend_ListPanel", OnlineConfigTemplates::BuildListPanel);
    auto& entry = scene().CreateObject("OnlineConfig").AddComponent<InterfaceToOnlineConfigMng>();
    entry.OpenAppRecommend_ListPanel();  // no manager of its own yet: nothing
    // The case without a template has to run first, because the one registered in the second pass
    // stays registered.
    for (const bool withTemplate : {false, true}) {
        SCOPED_TRACE(withTemplate ? "a template without a canvas" : "no template");
        log.Clear();
        // The empty builder gives an object that exists but has no canvas component.
        if (withTemplate) RegisterTemplate("Prefab/Panel/OnlineConfigCanvas", [](SceneObject&) {});
        OnlineConfigManager& built = Build();
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 withTemplate ? "\"Prefab/Panel/OnlineConfigCanvas\" carries no canvas"
                                              : "no canvas template at \"Prefab/Panel/OnlineConfigCanvas\""));
        ASSERT_TRUE(built.onlineConfigCanvas);
        EXPECT_TRUE(built.onlineConfigCanvas->isRootCanvas());
        EXPECT_TRUE(built.downloadHandler);
        EXPECT_TRUE(built.uiManager->panelStack.empty());
        built.recommendApp->OpenAppRecommend_ListPanel();
        ASSERT_EQ(built.uiManager->panelStack.size(), 1u);
        // The panel must hang directly under the substitute canvas.
        EXPECT_EQ(built.uiManager->panelStack[0]->transform().Parent(),
                  &built.onlineConfigCanvas->transform());
    }
}

}  // namespace
