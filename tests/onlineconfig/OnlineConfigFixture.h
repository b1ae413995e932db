#pragma once
// The online-configuration tests' world: a live test scene with an event system fed by hand, the
// package's templates registered as a game that turns the package on would register them, and helpers
// for the texts and images a server serves.

#include <iconv.h>
#include <png.h>
#include <cstdio>
#include <cstdlib>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/onlineconfig/CheckVersionUpdatePanel.h"
#include "game/onlineconfig/MultiAppRecommend_FloatingPanel.h"
#include "game/onlineconfig/MultiAppRecommend_ListPanel.h"
#include "game/onlineconfig/OnlineConfigManager.h"
#include "game/onlineconfig/OnlineConfigTemplates.h"
#include "tests/support/JpegFiles.h"
#include "tests/support/TestWorld.h"

namespace onlineconfigtest {

using namespace game::OnlineConfigMng;

// UTF-8 text as GB 2312 bytes, as the configuration server stores it.
inline std::string Gb2312(const std::string& utf8) {
    iconv_t cd = ::iconv_open("GB2312", "UTF-8");
    std::string out(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* dst = out.data();
    const std::size_t r = ::iconv(cd, &in, &inLeft, &dst, &outLeft);
    ::iconv_close(cd);
    EXPECT_NE(r, static_cast<std::size_t>(-1)) << "no GB 2312 form of " << utf8;
    out.resize(out.size() - outLeft);
    return out;
}

// A `width` x `height` PNG of one RGBA colour, written with libpng.
inline std::string SolidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// A `width` x `height` JPEG of one RGB colour.
inline std::string SolidJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b});
    return testsupport::EncodeJpeg(width, height, 3, pixels);
}

// Recommendation data of two apps, each with texts for two languages and one download address.
inline const std::string kTwoApps = R"({"GameSelf": "daynight", "AllGames": {
    "Lantern": {"多语言信息": {"cn": {"名字": "灯笼", "介绍": "夜里的灯"},
                               "en": {"name": "Lantern", "stars": 4.5}},
                "应用图标地址": "https://apps.invalid/lantern.png",
                "下载地址": {"Android": "https://apps.invalid/lantern"}},
    "Tide": {"多语言信息": {"en": {"name": "Tide"}, "cn": {"名字": "潮汐"}},
             "应用图标地址": "https://apps.invalid/tide.png", "下载地址": {"iOS": "https://apps.invalid/tide"}}}})";

// A panel that counts how often it is shown.
class ProbePanel : public OnlineConfigPanelBase {
public:
    int shows = 0;
    void Show() override { ++shows; }
};

class OnlineConfigTest : public testsupport::EngineTest {
protected:
    OnlineConfigTest() {
        LoadScene();
        engine::SceneObject& events = scene().CreateObject("EventSystem");
        events.AddComponent<engine::ui::EventSystem>();
        pointer = &events.AddComponent<engine::ui::UIInputFeed>();
        SetRecommendationData(kTwoApps);
        OnlineConfigTemplates::Register();
    }

    static void RegisterTemplate(const std::string& address,
                                 const std::function<void(engine::SceneObject&)>& build) {
        const std::string name = address.substr(address.rfind('/') + 1);
        engine::Assets::Register(address, engine::Prototype::Make(name, [&](engine::SceneObject& root) {
                                     // Placed off the origin and scaled, so showing must place it.
                                     root.transform().SetLocalPosition({30, -20, 5});
                                     root.transform().SetLocalScale({2, 2, 2});
                                     build(root);
                                 }));
    }

    // The built-in recommendation data that the next manager reads.
    static void SetRecommendationData(const std::string& text) {
        engine::Assets::Register(
            "OnlineData/PropertiesYourself_MultiAppRecommendData",
            std::make_shared<engine::TextAsset>("PropertiesYourself_MultiAppRecommendData", text));
    }

    // A manager built as the entry builds it, for the platform "Android" and the language "cn".
    OnlineConfigManager& Build() {
        manager = std::make_unique<OnlineConfigManager>();
        manager->Init("Android", "cn", std::nullopt);
        return *manager;
    }

    // Steps frames until `done` holds, giving the loopback server's thread a moment between frames;
    // bounded at about 10 s.
    void FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << "still waiting after the bound";
    }

    // A tap on the middle of `button` as the player makes it, handled by the event system in the
    // next frame; the layouts are brought up to date first, as a drawn frame would.
    void Tap(const engine::ui::Button& button) {
        engine::ui::Canvas::ForceUpdateCanvases();
        const engine::Vector3 at =
            button.gameObject().GetComponent<engine::ui::RectTransform>()->WorldCenter();
        pointer->Tap({at.x, at.y});
        Frame();
    }

    // Whether `widget` belongs to the shown `panel`, not to its template or another panel.
    static bool Inside(const OnlineConfigPanelBase& panel, const engine::Component& widget) {
        return widget.transform().IsChildOf(panel.transform());
    }

    std::unique_ptr<OnlineConfigManager> manager;
    engine::ui::UIInputFeed* pointer = nullptr;
};

}  // namespace onlineconfigtest
