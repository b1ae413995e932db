#pragma once
// OnlineConfigManager: builds the online-configuration package (its panel manager, version check and
// app recommendation, and the package canvas with its download handler) and is where every part of
// the package finds the others, through `instance`. The downloaded configuration text is handed to it
// and read by nothing. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/onlineconfig/CheckVersionUpdate.h"
#include "game/onlineconfig/DownloadHandler.h"
#include "game/onlineconfig/MultiAPPRecommend.h"
#include "game/onlineconfig/OnlineConfigUIManager.h"

namespace game::OnlineConfigMng {

class OnlineConfigManager {
public:
    // The manager that was built last; none once it is gone.
    static OnlineConfigManager* instance;

    OnlineConfigManager() = default;
    ~OnlineConfigManager();
    OnlineConfigManager(const OnlineConfigManager&) = delete;
    OnlineConfigManager& operator=(const OnlineConfigManager&) = delete;

    std::unique_ptr<OnlineConfigUIManager> uiManager;
    std::unique_ptr<CheckVersionUpdate> checkVer;
    std::unique_ptr<MultiAPPRecommend> recommendApp;
    std::string LocalLanguageId;
    std::string LocalPlatformId;
    // The package canvas, a root canvas in the active scene: every panel is placed under it.
    engine::Handle<engine::ui::Canvas> onlineConfigCanvas;
    engine::Handle<DownloadHandler> downloadHandler;
    std::string canvasPath = "Prefab/Panel/OnlineConfigCanvas";

    // Builds the package in the active scene. Without a canvas template at canvasPath, or with one that
    // carries no canvas, the panels go on a bare canvas, with an error logged.
    void Init(std::string platformId, std::string languageId,
              const std::optional<std::string>& onlineConfigText);
};

}  // namespace game::OnlineConfigMng
