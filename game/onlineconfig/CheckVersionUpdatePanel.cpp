#include "game/onlineconfig/CheckVersionUpdatePanel.h"

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "game/onlineconfig/CheckVersionUpdate.h"
#include "game/onlineconfig/OnlineConfigManager.h"

namespace game::OnlineConfigMng {

void CheckVersionUpdatePanel::SetParams(bool mustUpdate_, std::string allUpdateTexts) {
    mustUpdate = mustUpdate_;
    updateTexts = std::move(allUpdateTexts);
}

void CheckVersionUpdatePanel::OnClickUpdate() {
    if (!mustUpdate) Close();
    const OnlineConfigManager* manager = OnlineConfigManager::instance;
    const std::string& platform = manager ? manager->LocalPlatformId : std::string();
    const std::string* address = manager && manager->checkVer
                                     ? manager->checkVer->OnlineVersionInfos.updatePathDict.Find(platform)
                                     : nullptr;
    if (!address) {
        engine::Log::Error("version check: no update address for the platform \"" + platform + "\"");
        return;
    }
    engine::UrlOpener::Open(*address);
}

void CheckVersionUpdatePanel::OnClickDontUpdate() {
    Close();
}

}  // namespace game::OnlineConfigMng
