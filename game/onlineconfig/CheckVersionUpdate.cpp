/*
 * Decides from published version data whether an update prompt appears. Init stores the text and
 * runs ParseOnlineData; only a successful read leads on to CheckVersion, which compares the local,
 * latest and minimum versions as numbers. GetUpdateTexts then collects the prompt's text from the
 * same parsed data. Platform, language and the panel service come from
 * OnlineConfigManager::instance, so a manager whose Init has run must exist before the check.
 */
#include "game/onlineconfig/CheckVersionUpdate.h"

#include <optional>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/onlineconfig/CheckVersionUpdatePanel.h"
#include "game/onlineconfig/Expand.h"
#include "game/onlineconfig/OnlineConfigJson.h"
#include "game/onlineconfig/OnlineConfigManager.h"

namespace game::OnlineConfigMng {
namespace {

namespace json = OnlineConfigJson;

// The number of a version text, or none with an error naming what it was for.
std::optional<std::int64_t> VersionNumber(const std::string* text, const std::string& what) {
    // A null text is a dictionary lookup that found no entry, so it gets its own message, apart
    // from a text that is there but malformed.
    if (!text) {
        engine::Log::Error("version check: no " + what);
        return std::nullopt;
    }
    auto n = Expand::StringToNumberVersion(*text);
    if (!n) engine::Log::Error("version check: the " + what + " \"" + *text + "\" is not three numbers");
    return n;
}

}  // namespace

void CheckVersionUpdate::Init(std::string onlineConfigText) {
    OnlineVersionData = std::move(onlineConfigText);
    if (ParseOnlineData()) CheckVersion();
}

bool CheckVersionUpdate::ParseOnlineData() {
    OnlineVersionInfos = OnlineVersionInfo{};
    engine::Log::Info(OnlineVersionData);
    // Filled separately and moved into the member only at the end, so a fault halfway, such as a
    // missing "更新路径", leaves the emptied member and no partly read data.
    OnlineVersionInfo info;
    try {
        const json::Value data = json::ParseObject(OnlineVersionData);
        json::CopyLeaves(json::ObjectMember(data, "最新版本"), info.latestVersionDict);
        json::CopyLeaves(json::ObjectMember(data, "最小版本"), info.minimumVersionDict);
        for (const auto& [language, texts] : json::ObjectMember(data, "更新内容").items()) {
            if (!texts.is_object())
                throw json::DataError("member \"更新内容\": the texts of \"" + language +
                                      "\" are not an object");
            // Set stores an empty dictionary for the language and gives back a reference to it,
            // which CopyLeaves fills in place.
            json::CopyLeaves(texts, info.updateDict.Set(language, {}));
        }
        json::CopyLeaves(json::ObjectMember(data, "更新路径"), info.updatePathDict);
        json::CopyLeaves(json::ObjectMember(data, "自定义参数"), info.customedParamDict);
    } catch (const json::DataError& e) {
        engine::Log::Error(std::string("version check: the version data is refused: ") + e.what());
        return false;
    }
    OnlineVersionInfos = std::move(info);
    return true;
}

void CheckVersionUpdate::CheckVersion() {
    OnlineConfigManager* manager = OnlineConfigManager::instance;
    if (!manager || !manager->uiManager) {
        engine::Log::Error("version check: the online configuration is not built");
        return;
    }
    const std::string& platform = manager->LocalPlatformId;
    const std::string& version = engine::Application::Version();
    // All three versions are converted before any is tested, so each missing or malformed one logs
    // its own error in a single run.
    const auto local = VersionNumber(&version, "version of this build");
    const auto latest = VersionNumber(OnlineVersionInfos.latestVersionDict.Find(platform),
                                      "latest version of \"" + platform + "\"");
    const auto minimum = VersionNumber(OnlineVersionInfos.minimumVersionDict.Find(platform),
                                       "minimum version of \"" + platform + "\"");
    // Example: build 1.2.0 is 1002000 and latest 1.3.0 is 1003000, so the prompt is due. A minimum
    // of 1.1.0 (1001000) makes it optional, one of 1.2.5 (1002005) mandatory. A build equal to the
    // latest returns here.
    if (!local || !latest || !minimum || *local >= *latest) return;
    const bool mustUpdate = *local < *minimum;
    const std::string texts = GetUpdateTexts(*local);
    // The callback holds its own copies of the flag and the texts, so it does not depend on this
    // function's locals.
    manager->uiManager->ShowUIPanel(
        "CheckVersionUpdatePanel", [mustUpdate, texts](OnlineConfigPanelBase& shown) {
            if (auto* panel = dynamic_cast<CheckVersionUpdatePanel*>(&shown))
                panel->SetParams(mustUpdate, texts);
            else
                engine::Log::Error(
                    "version check: the panel \"CheckVersionUpdatePanel\" is not an update prompt");
        });
}

std::string CheckVersionUpdate::GetUpdateTexts(std::int64_t localVersion) const {
    const OnlineConfigManager* manager = OnlineConfigManager::instance;
    const std::string language = manager ? manager->LocalLanguageId : std::string();
    const TextDict* texts = OnlineVersionInfos.updateDict.Find(language);
    if (!texts) {
        engine::Log::Warning("version check: no update texts for the language \"" + language + "\"");
        return {};
    }
    std::string all;
    for (const auto& [version, text] : *texts) {
        const auto number = Expand::StringToNumberVersion(version);
        if (!number) {
            engine::Log::Error("version check: the update text of \"" + version +
                               "\" is skipped: not three numbers");
            continue;
        }
        // Strictly newer: with a local 1002000, the text of "1.2.0" is left out and that of
        // "1.3.0" (1003000) is taken. The latest version sets no upper limit here.
        if (*number > localVersion) all += text + "\n";
    }
    // Every text taken adds a line break after itself, so the last one is removed; pop_back needs
    // the check because it must not run on an empty string.
    if (!all.empty()) all.pop_back();
    return all;
}

}  // namespace game::OnlineConfigMng
