/*
 * Fills the update prompt and answers its two buttons. SetParams records whether the update is
 * mandatory, and OnClickUpdate reads that flag later to decide whether the prompt closes. The
 * address is not handed to the panel: it is looked up at the click in the version data held by the
 * manager's checkVer.
 */
#include "game/onlineconfig/CheckVersionUpdatePanel.h"

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "game/onlineconfig/CheckVersionUpdate.h"
#include "game/onlineconfig/OnlineConfigManager.h"

namespace game::OnlineConfigMng {

void CheckVersionUpdatePanel::SetParams(bool mustUpdate_, std::string allUpdateTexts) {
    mustUpdate = mustUpdate_;
    // Shown again as well: a prompt that was mandatory may be shown as an optional one.
    if (btn_DontUpdate)
        btn_DontUpdate->gameObject().SetActive(!mustUpdate);
    else
        engine::Log::Error("update prompt: the template has no btn_DontUpdate");
    if (txt_UpdateText)
        txt_UpdateText->text = std::move(allUpdateTexts);
    else
        engine::Log::Error(
            "update prompt: the template has no txt_UpdateText; the update texts are not shown");
}

void CheckVersionUpdatePanel::OnClickUpdate() {
    // Closing comes before the lookup, so an optional prompt goes away even when no address is
    // found, while a mandatory one stays and can be clicked again.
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
