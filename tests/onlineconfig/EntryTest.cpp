/*
 * Checks the scene component through which a game starts the package: Init begins the download of
 * the configuration text, and when it ends the component builds its manager and raises an event
 * with the text or with nothing. The first test runs that path against good, missing, wrongly
 * encoded, unreachable and silent servers. The second covers the manager's fallback when the
 * canvas template is absent or has no canvas. Frames must be stepped for a download to end, so the
 * tests drive them by hand.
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
    // Makes a new scene object on every call, so each case starts with an entry that has no
    // manager yet. Init is left to the caller, who may want to subscribe first.
    InterfaceToOnlineConfigMng& Entry(const std::string& url) {
        auto& entry = scene().CreateObject("OnlineConfig").AddComponent<InterfaceToOnlineConfigMng>();
        entry.onlineConfigURL = url;
        return entry;
    }
};

TEST_F(EntryTest, EveryDownloadEndsOnceWithTheTextOrNoneAndBuildsTheManager) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Running());
    SilentServer silent;
    ASSERT_TRUE(silent.Running());
    // Holds Chinese text and full-width punctuation, so the comparison with the raised text proves
    // the conversion from GB 2312 to UTF-8.
    const std::string text = "{\"最新版本\": {\"Android\": \"1.2.3\"}, \"说明\": \"中文，“引号”。\"}";
    server.Serve("/config", 200, Gb2312(text), "text/plain; charset=gb2312");
    server.Serve("/missing", 404, "not here", "text/plain");
    // Sent as plain UTF-8, whose bytes here don't form valid GB 2312 pairs. The download succeeds
    // but the text must be refused.
    server.Serve("/utf8", 200, "{\"说明\": \"中文\"}", "text/plain");

    struct Case {
        std::string url;
        std::optional<std::string> text;
        LogLevel level;
        std::string logged;
        float frameSeconds;  // frames of this length until the download ends
    };
    // The silent server accepts the request and never answers. With frames of 0.5 s the 30 s limit
    // is reached after about 60 frames, well inside the loop's bound, so the test doesn't wait 30
    // real seconds. An empty log text means that nothing is looked up.
    const std::vector<Case> cases = {
        {server.Url("/config"), text, LogLevel::Info, "", kFrame},
        {server.Url("/missing"), std::nullopt, LogLevel::Info, "failed: HTTP status 404", kFrame},
        {server.Url("/utf8"), std::nullopt, LogLevel::Error, "refused: not valid GB2312 text", kFrame},
        {LoopbackUrl(ClosedLoopbackPort(), "/config"), std::nullopt, LogLevel::Info, "failed: ", kFrame},
        {silent.Url("/config"), std::nullopt, LogLevel::Info, "failed: no whole answer within 30 s", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log.Clear();
        auto& entry = Entry(c.url);
        std::vector<std::optional<std::string>> raised;
        // Subscribed before Init, so that even an event raised during the call would be seen and
        // fail the next check.
        entry.OnDownloadOnlineConfigFinish.Add(
            *this, [&raised](const std::optional<std::string>& t) { raised.push_back(t); });
        entry.Init("Android", "cn");
        EXPECT_TRUE(raised.empty()) << "the download ends on a later frame";
        for (int i = 0; i < 10000 && raised.empty(); ++i) {
            Frame(c.frameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A few more frames give a second event the chance to show itself; the loop above stops at
        // the first.
        Frames(3);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0], c.text);
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.level, c.logged)) << c.logged;
        }

        // Checked for the failed downloads too: the manager is built whether or not there is a
        // text. The static instance must be the newest manager, not the one from the case before.
        ASSERT_TRUE(entry.onlineConfigManager);
        const OnlineConfigManager& built = *entry.onlineConfigManager;
        EXPECT_EQ(OnlineConfigManager::instance, &built);
        EXPECT_EQ(built.LocalPlatformId, "Android");
        EXPECT_EQ(built.LocalLanguageId, "cn");
        EXPECT_TRUE(built.uiManager && built.checkVer && built.recommendApp);
        ASSERT_TRUE(built.onlineConfigCanvas);
        EXPECT_TRUE(built.onlineConfigCanvas->isRootCanvas()) << "the canvas sits at the scene root";
        EXPECT_GT(built.onlineConfigCanvas->sortingOrder, 0) << "above the game's own interface";
        ASSERT_TRUE(built.downloadHandler);
        // The handler sits on the canvas object itself, so its routines run on an object that
        // belongs to this manager.
        EXPECT_EQ(&built.downloadHandler->gameObject(), &built.onlineConfigCanvas->gameObject());
    }
}

TEST_F(EntryTest, WithoutAUsableCanvasTemplateThePanelsGoOnABareCanvas) {
    // Removes the templates that the fixture registered. Only the list panel is put back, because
    // the end of each pass opens it.
    Assets::Reset();
    RegisterTemplate("Prefab/Panel/MultiAppRecommend_ListPanel", OnlineConfigTemplates::BuildListPanel);
    auto& entry = scene().CreateObject("OnlineConfig").AddComponent<InterfaceToOnlineConfigMng>();
    entry.OpenAppRecommend_ListPanel();  // no manager of its own yet: nothing
    for (const bool withTemplate : {false, true}) {
        SCOPED_TRACE(withTemplate ? "a template without a canvas" : "no template");
        log.Clear();
        // Registers a template whose builder adds nothing, so the address is found but the object
        // has no canvas. That is a different error from the missing template of the first pass.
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
        // The bare canvas must be good for more than existing: a panel opened through the manager
        // has to end up as its child.
        EXPECT_EQ(built.uiManager->panelStack[0]->transform().Parent(),
                  &built.onlineConfigCanvas->transform());
    }
}

}  // namespace
