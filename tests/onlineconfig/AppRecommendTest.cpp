/*
 * Checks how the app recommendation list is read from JSON, which icons reach the disk, and how
 * the two panels are filled and closed. The list and icon tests register recommendation data first
 * and then call Build(), because the manager reads the data during Init. They judge the outcome by
 * the resulting dictionary, the files in the icon folder and the log. The panel test instead goes
 * through the scene component and closes the panels by tapping their buttons.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/time/Routine.h"
#include "game/onlineconfig/Expand.h"
#include "game/onlineconfig/InterfaceToOnlineConfigMng.h"
#include "tests/onlineconfig/OnlineConfigFixture.h"
#include "tests/support/LoopbackHttp.h"

using namespace engine;
using namespace testsupport;
using namespace onlineconfigtest;

namespace {

// Binary mode keeps image bytes unchanged. A file that cannot be opened gives an empty string, so
// a missing icon shows up as a failed comparison.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AppRecommendTest : public OnlineConfigTest {
protected:
    // Runs the icon download of every listed app on the package's download handler until all end.
    void DownloadIcons() {
        // All downloads start before the first wait, so they overlap. The manager must already
        // exist, so Build() comes first.
        std::vector<RoutineHandle> running;
        for (const auto& [key, app] : manager->recommendApp->MultiAppInfos.appInfoDict)
            running.push_back(StartRoutine(
                *manager->downloadHandler,
                manager->downloadHandler->MultiAppRecommend_DownloadIconFromServer(app.appIconURL, key)));
        // One unfinished routine keeps the wait going. With no apps listed the condition holds at
        // once and no frame is stepped.
        FramesUntil([&] {
            for (const RoutineHandle& r : running)
                if (r.IsRunning()) return false;
            return true;
        });
    }
    std::string Icon(const std::string& app) const { return dataDir + "/MultiAppRecommend/" + app; }
};

TEST_F(AppRecommendTest, TheAppListKeepsTheDataOrderAndTheJsonTextOfItsLeaves) {
    // The reference points into the manager held by the fixture and is good until the next Build()
    // replaces it.
    const MultiAppInfo& infos = Build().recommendApp->MultiAppInfos;
    EXPECT_EQ(infos.gameSelf, "daynight");
    std::vector<std::string> seen;
    for (const auto& [key, app] : infos.appInfoDict) {
        // Each app becomes one line, so a single comparison covers values and order. Tide lists en
        // before cn in the data, so a container sorted by key would put cn first and fail. The
        // JSON number 4.5 has to come back as text.
        std::string line = key + ":";
        for (const auto& [language, texts] : app.languageIntroDict) {
            line += " " + language;
            for (const auto& [textKey, text] : texts) line += " " + textKey + "=" + text;
        }
        for (const auto& [platform, url] : app.downloadURLDict) line += " | " + platform + " " + url;
        seen.push_back(line + " | " + app.appIconURL);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Lantern: cn 名字=灯笼 介绍=夜里的灯 en name=Lantern stars=4.5 | Android "
                        "https://apps.invalid/lantern | https://apps.invalid/lantern.png",
                        "Tide: en name=Tide cn 名字=潮汐 | iOS https://apps.invalid/tide | "
                        "https://apps.invalid/tide.png"}));
}

TEST_F(AppRecommendTest, RecommendationDataOfTheWrongShapeLeavesOutWhatItCannotRead) {
    struct Case {
        std::string text;
        std::vector<std::string> apps;
        std::string error;
    };
    // The first three texts lose the whole list, the last only single apps: A stays although its
    // dictionaries are empty, B has no icon address, C is a number, and D has a string where a
    // language's texts belong.
    const std::vector<Case> cases = {
        {"not json", {}, "is refused: not JSON"},
        {R"({"AllGames": {}})", {}, "is refused: no member \"GameSelf\""},
        {R"({"GameSelf": "x", "AllGames": []})", {}, "is refused: member \"AllGames\" is an array"},
        {R"({"GameSelf": "x", "AllGames": {"A": {"多语言信息": {}, "应用图标地址": "u", "下载地址": {}},
             "B": {"多语言信息": {}, "下载地址": {}}, "C": 3,
             "D": {"多语言信息": {"cn": "x"}, "应用图标地址": "u", "下载地址": {}}}})",
         {"A"},
         "the app \"B\" is left out: no member \"应用图标地址\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Otherwise a message logged for an earlier case could satisfy this one's check.
        log.Clear();
        SetRecommendationData(c.text);
        std::vector<std::string> apps;
        for (const auto& [key, app] : Build().recommendApp->MultiAppInfos.appInfoDict) apps.push_back(key);
        EXPECT_EQ(apps, c.apps);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.error;
    }
    // With the registered assets dropped, the next manager finds nothing at the address, which is
    // reported differently from data it cannot parse.
    Assets::Reset();
    Build();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no recommendation data at"));
}

TEST_F(AppRecommendTest, IconsAreStoredOnlyWhenTheyArePngOrJpegImagesWithNamesInsideTheIconFolder) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Running());
    // Incremented on the server's thread and read on the test's, hence atomic.
    std::atomic<int> escapeRequests{0};
    std::string png = SolidPng(2, 2, 200, 40, 10);
    // The handler holds png by reference, so assigning a new image later changes what this address
    // serves. That assignment has to wait until no download is running, because the handler reads
    // the string on the server's thread.
    server.server().Get("/good.png", [&png](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    });
    const std::string jpeg = SolidJpeg(4, 2, 250, 250, 250);
    server.Serve("/photo.jpg", 200, jpeg, "image/jpeg");
    server.Serve("/page.png", 200, "<html>not an image</html>", "text/html");
    server.Serve("/gone.png", 404, "", "text/plain");
    server.server().Get("/escape.png", [&escapeRequests](const httplib::Request&, httplib::Response& res) {
        ++escapeRequests;
        res.set_content("x", "image/png");
    });
    auto app = [&](const std::string& key, const std::string& path) {
        return "\"" + key + "\": {\"多语言信息\": {}, \"应用图标地址\": \"" + server.Url(path) +
               "\", \"下载地址\": {}}";
    };
    // The last key is unescaped twice: the C++ literal leaves two backslashes in the JSON text,
    // and the parser turns them into the one in a\b. Both names to be refused share one address,
    // so one counter covers them.
    SetRecommendationData("{\"GameSelf\": \"daynight\", \"AllGames\": {" + app("Good", "/good.png") + ", " +
                          app("Photo", "/photo.jpg") + ", " + app("Page", "/page.png") + ", " +
                          app("Gone", "/gone.png") + ", " + app("../escape", "/escape.png") + ", " +
                          app("a\\\\b", "/escape.png") + "}}");
    Build();
    ASSERT_FALSE(Files::DirectoryExists(dataDir + "/MultiAppRecommend"));
    DownloadIcons();
    EXPECT_EQ(Bytes(Icon("Good")), png) << "the folder is made and the icon stored";
    EXPECT_EQ(Bytes(Icon("Photo")), jpeg);
    const auto photo = Expand::GetSpriteFromBytes(Bytes(Icon("Photo")));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->size, (Vector2{4, 2}));
    // JPEG is lossy, so the pixel may drift by 0.02, about 5 of 255 levels.
    EXPECT_NEAR(photo->texture->GetPixel(3, 1).r, 250 / 255.0f, 0.02f);
    EXPECT_FALSE(std::filesystem::exists(Icon("Page")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "app icon of \"Page\" from " + server.Url("/page.png") +
                                                  " is not stored: not a PNG or JPEG image"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GET " + server.Url("/gone.png") + " failed: HTTP status 404"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "app icon refused: \"../escape\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "app icon refused: \"a\\b\""));
    EXPECT_EQ(escapeRequests, 0) << "a refused name is not even downloaded";
    // Joined to the icon folder, ../escape would resolve to this path in the data folder.
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/escape"));

    // A second round replaces the stored icon and keeps an older one that the server now spoils.
    png = SolidPng(3, 1, 0, 0, 255);
    // The first round stored nothing for Page, so the older file is planted by hand; its address
    // still answers with HTML.
    Files::WriteAllText(Icon("Page"), "older icon");
    DownloadIcons();
    EXPECT_EQ(Bytes(Icon("Good")), png);
    EXPECT_EQ(Bytes(Icon("Page")), "older icon");
    const auto sprite = Expand::GetSpriteFromBytes(Bytes(Icon("Good")));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size, (Vector2{3, 1}));
    EXPECT_EQ(sprite->pivot, (Vector2{0, 0}));
    EXPECT_EQ(sprite->texture->GetPixel(2, 0), (Color{0, 0, 1, 1}));
}

TEST_F(AppRecommendTest, IconNamesAreCheckedAndImageBytesMakeSprites) {
    // A single dot inside or in front of a name is accepted. The last entry gives its length
    // explicitly, because a string built from the bare literal would stop at the NUL and become
    // just a.
    const std::vector<std::pair<std::string, bool>> names = {
        {"Lantern", true},
        {"灯笼", true},
        {"a.b", true},
        {".hidden", true},
        {"x..", false},
        {"..", false},
        {".", false},
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"/abs", false},
        {"../up", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(DownloadHandler::IsIconName(name), ok) << name;
    EXPECT_FALSE(Expand::GetSpriteFromBytes("GIF89a"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no sprite from the image bytes: not a PNG or JPEG image"));
}

TEST_F(AppRecommendTest, TheRecommendationPanelsShowWhatTheyAreGivenAndTheirButtonsCloseThem) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Running());
    server.Serve("/config", 200, "{}", "text/plain");
    auto& entry = scene().CreateObject("OnlineConfig").AddComponent<game::InterfaceToOnlineConfigMng>();
    entry.onlineConfigURL = server.Url("/config");
    entry.Init("Android", "cn");
    // The manager appears only once the configuration download has ended, some frames after Init.
    FramesUntil([&] { return entry.onlineConfigManager != nullptr; });
    // Held by reference, so the later size checks see panels leave the stack.
    const auto& stack = entry.onlineConfigManager->uiManager->panelStack;
    entry.OpenAppRecommend_ListPanel();
    entry.OpenAppRecommend_FloatingPanel();
    ASSERT_EQ(stack.size(), 2u);
    // Handles turn false once their panel is destroyed, which the checks after each tap rely on; a
    // raw pointer could not tell.
    Handle<MultiAppRecommend_ListPanel> list = dynamic_cast<MultiAppRecommend_ListPanel*>(stack[0].Get());
    Handle<MultiAppRecommend_FloatingPanel> floating =
        dynamic_cast<MultiAppRecommend_FloatingPanel*>(stack[1].Get());
    ASSERT_TRUE(list && floating);
    ASSERT_TRUE(floating->img_AppIcon && floating->txt_AppName && floating->txt_AppIntro &&
                floating->btn_Close);
    // The widgets have different types, so each is cast to the common base to share one loop.
    for (const Component* widget : {static_cast<const Component*>(floating->img_AppIcon.Get()),
                                    static_cast<const Component*>(floating->txt_AppName.Get()),
                                    static_cast<const Component*>(floating->txt_AppIntro.Get()),
                                    static_cast<const Component*>(floating->btn_Close.Get())})
        EXPECT_TRUE(Inside(*floating, *widget)) << widget->gameObject().name();

    auto icon = Expand::GetSpriteFromBytes(SolidPng(1, 1, 9, 9, 9));
    floating->SetParams(icon, "灯笼", "夜里的灯");
    EXPECT_EQ(floating->img_AppIcon->sprite, icon);
    EXPECT_EQ(floating->txt_AppName->text, "灯笼");
    EXPECT_EQ(floating->txt_AppIntro->text, "夜里的灯");

    // The list's close button, in its corner beside the floating panel on top, closes the list only.
    auto* listClose = list->transform().Find("btn_Close")->gameObject().GetComponent<ui::Button>();
    ASSERT_NE(listClose, nullptr);
    Tap(*listClose);
    EXPECT_FALSE(list);
    ASSERT_TRUE(floating);
    ASSERT_EQ(stack.size(), 1u);
    // The list lay below the floating panel, so closing it must remove that very entry rather than
    // pop the top.
    EXPECT_EQ(stack[0], floating.Get());
    Tap(*floating->btn_Close);
    EXPECT_FALSE(floating);
    EXPECT_TRUE(stack.empty());
}

}  // namespace
