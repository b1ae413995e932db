#pragma once
// InterfaceToOnlineConfigMng: the entry of the online-configuration package. Init downloads the
// configuration text from onlineConfigURL (read as GB 18030, see OnlineConfigText.h) and, once the
// download ends, builds the package's manager. Nothing in the game starts it. Main thread only.
//
// OnDownloadOnlineConfigFinish is raised once per download, on a later frame than Init: with the text
// (invalid sequences in it read as U+FFFD and logged), or with none when the request failed (logged as
// info). The manager is built in both cases.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/io/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/signal/Event.h"
#include "engine/time/Routine.h"
#include "game/onlineconfig/OnlineConfigManager.h"

namespace game {

class InterfaceToOnlineConfigMng : public engine::Component {
public:
    static constexpr bool kUpdates = true;
    // What listens to the end of a download: gets the text, or none.
    using VoidStringFunction = std::function<void(const std::optional<std::string>&)>;

    InterfaceToOnlineConfigMng() = default;
    // A copy keeps the address and starts with no download, listener or manager.

    engine::Event<const std::optional<std::string>&> OnDownloadOnlineConfigFinish;
    std::string onlineConfigURL;
    engine::RunTime<std::string> platformId;
    engine::RunTime<std::string> languageId;
    engine::RunTime<std::unique_ptr<OnlineConfigMng::OnlineConfigManager>> onlineConfigManager;

    // Keeps the ids, starts the download and listens for its end with InitOnlineConfigManager. Each
    // call starts one download and adds one more listener.
    void Init(std::string platformId, std::string languageId);
    // Builds a new manager with the ids; the text is handed on.
    void InitOnlineConfigManager(const std::optional<std::string>& onlineConfigText);
    void OpenAppRecommend_FloatingPanel();
    void OpenAppRecommend_ListPanel();

protected:
    void Update() override { http_.Poll(); }

private:
    engine::Routine GetOnlineConfigFromServer();

    engine::RunTime<engine::HttpClient> http_;
};

}  // namespace game
