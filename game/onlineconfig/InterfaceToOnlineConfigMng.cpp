/*
 * Downloads the configuration text and builds the package's manager from the result, passing the
 * panel requests on to it. Init starts a routine that waits for the response and raises the finish
 * event, whose listener creates the manager.
 */
#include "game/onlineconfig/InterfaceToOnlineConfigMng.h"

#include "game/onlineconfig/OnlineConfigText.h"

namespace game {

void InterfaceToOnlineConfigMng::Init(std::string platformId_, std::string languageId_) {
    // The ids are kept as members because the manager needs them only when the download has ended.
    platformId = std::move(platformId_);
    languageId = std::move(languageId_);
    engine::StartRoutine(*this, GetOnlineConfigFromServer());
    // Adding the listener after the start is in time, since the event comes on a later frame.
    OnDownloadOnlineConfigFinish.Add(this, &InterfaceToOnlineConfigMng::InitOnlineConfigManager);
}

void InterfaceToOnlineConfigMng::InitOnlineConfigManager(const std::optional<std::string>& onlineConfigText) {
    onlineConfigManager = std::make_unique<OnlineConfigMng::OnlineConfigManager>();
    onlineConfigManager->Init(platformId, languageId, onlineConfigText);
}

void InterfaceToOnlineConfigMng::OpenAppRecommend_FloatingPanel() {
    // Until the download ends there is no manager, and the request is dropped, not queued.
    if (onlineConfigManager && onlineConfigManager->recommendApp)
        onlineConfigManager->recommendApp->OpenAppRecommend_FloatingPanel();
}

void InterfaceToOnlineConfigMng::OpenAppRecommend_ListPanel() {
    if (onlineConfigManager && onlineConfigManager->recommendApp)
        onlineConfigManager->recommendApp->OpenAppRecommend_ListPanel();
}

engine::Routine InterfaceToOnlineConfigMng::GetOnlineConfigFromServer() {
    auto got = std::make_shared<std::optional<engine::HttpResponse>>();
    http_.Get(onlineConfigURL, {*this, [got](const engine::HttpResponse& r) { *got = r; }});
    const engine::WaitUntil answered{[got] { return got->has_value(); }};
    co_await answered;
    const std::optional<std::string> text = OnlineConfigMng::OnlineConfigText(**got);
    OnDownloadOnlineConfigFinish.Raise(text);
}

}  // namespace game
