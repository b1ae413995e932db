/*
 * Fetches an app icon over HTTP and stores it on disk under the app's name. The routine checks the
 * name before any request, then sleeps until Update's polling delivers the response, and writes
 * only after the bytes have decoded as an image.
 */
#include "game/onlineconfig/DownloadHandler.h"

#include <memory>
#include <optional>

#include "engine/assets/ImageDecoder.h"
#include "engine/io/Files.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"

namespace game::OnlineConfigMng {

std::string DownloadHandler::IconFolder() {
    return engine::Application::PersistentDataPath() + "/MultiAppRecommend";
}

bool DownloadHandler::IsIconName(const std::string& appName) {
    // The explicit length 3 keeps the NUL in the searched set; without it the string would end
    // after the backslash.
    return !appName.empty() && appName != "." &&
           appName.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
           appName.find("..") == std::string::npos;
}

engine::Routine DownloadHandler::MultiAppRecommend_DownloadIconFromServer(std::string fileURL,
                                                                          std::string appName) {
    if (!IsIconName(appName)) {
        engine::Log::Error("app icon refused: \"" + engine::Files::ToValidUtf8(appName) +
                           "\" is no file name inside the icon folder");
        co_return;
    }
    // Callback and wait condition each share this slot, so it stays valid whichever of them is
    // released last.
    auto got = std::make_shared<std::optional<engine::HttpResponse>>();
    http_.Get(fileURL, {*this, [got](const engine::HttpResponse& r) { *got = r; }});
    const engine::WaitUntil answered{[got] { return got->has_value(); }};
    co_await answered;
    const engine::HttpResponse& response = **got;
    if (!response.Succeeded()) {
        engine::Log::Error(response.error);
        co_return;
    }
    std::string why;
    // Decoding serves only as a test: the texture is dropped and the received bytes are stored
    // unchanged.
    if (!engine::ImageDecoder::Decode(response.body, why)) {
        engine::Log::Error("app icon of \"" + appName + "\" from " + fileURL + " is not stored: " + why);
        co_return;
    }
    const std::string file = IconFolder() + "/" + appName;
    try {
        engine::Files::CreateDirectories(IconFolder());
        engine::Files::WriteAllTextAtomic(file, response.body);
    } catch (const engine::IoError& e) {
        engine::Log::Error("app icon of \"" + appName + "\" is not stored: " + e.what());
    }
}

}  // namespace game::OnlineConfigMng
