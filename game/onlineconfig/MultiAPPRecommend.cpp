/*
 * Reads the recommended apps from a built-in text asset and opens the two recommendation panels.
 * Init loads the asset and ParseMultiAppData turns it into MultiAppInfos, using ReadApp for each
 * app. Faults act on two levels: one in a single app drops that app, one in the surrounding data
 * drops the whole list. The panels are opened through the manager's uiManager and do not depend on
 * whether the data was read.
 */
#include "game/onlineconfig/MultiAPPRecommend.h"

#include "engine/platform/Log.h"
#include "game/onlineconfig/OnlineConfigJson.h"
#include "game/onlineconfig/OnlineConfigManager.h"

namespace game::OnlineConfigMng {
namespace {

namespace json = OnlineConfigJson;

AppInfo ReadApp(const json::Value& app) {
    // Checked here because a value such as a number would otherwise be reported as lacking its
    // first member.
    if (!app.is_object()) throw json::DataError("not an object");
    AppInfo info;
    for (const auto& [language, texts] : json::ObjectMember(app, "多语言信息").items()) {
        if (!texts.is_object())
            throw json::DataError("member \"多语言信息\": the texts of \"" + language +
                                  "\" are not an object");
        json::CopyLeaves(texts, info.languageIntroDict.Set(language, {}));
    }
    info.appIconURL = json::LeafText(json::Member(app, "应用图标地址"));
    json::CopyLeaves(json::ObjectMember(app, "下载地址"), info.downloadURLDict);
    return info;
}

void ShowPanel(const char* name) {
    OnlineConfigManager* manager = OnlineConfigManager::instance;
    if (!manager || !manager->uiManager) {
        engine::Log::Error(std::string("app recommendation: the online configuration is not built, no ") +
                           name);
        return;
    }
    // The callback is empty because these panels are given no parameters when they are shown.
    manager->uiManager->ShowUIPanel(name, [](OnlineConfigPanelBase&) {});
}

}  // namespace

void MultiAPPRecommend::Init(const std::optional<std::string>&) {
    OnlineAppDatas = engine::Assets::LoadText(onlineAppDataPath);
    ParseMultiAppData();
}

void MultiAPPRecommend::ParseMultiAppData() {
    // Emptied before anything can fail, so each early return leaves an empty list instead of the
    // apps of an earlier read.
    MultiAppInfos = MultiAppInfo{};
    if (!OnlineAppDatas) {
        engine::Log::Error("app recommendation: no recommendation data at \"" + onlineAppDataPath + "\"");
        return;
    }
    MultiAppInfo infos;
    try {
        const json::Value data = json::ParseObject(OnlineAppDatas->text);
        infos.gameSelf = json::LeafText(json::Member(data, "GameSelf"));
        for (const auto& [key, app] : json::ObjectMember(data, "AllGames").items()) {
            try {
                // ReadApp finishes before Set is called, so an app that throws leaves no entry.
                // With apps A, B and C and a fault in B, the list holds A and C in data order.
                infos.appInfoDict.Set(key, ReadApp(app));
            } catch (const json::DataError& e) {
                engine::Log::Error("app recommendation: the app \"" + key + "\" is left out: " + e.what());
            }
        }
    } catch (const json::DataError& e) {
        engine::Log::Error("app recommendation: the data at \"" + onlineAppDataPath +
                           "\" is refused: " + e.what());
        return;
    }
    MultiAppInfos = std::move(infos);
}

void MultiAPPRecommend::OpenAppRecommend_FloatingPanel() {
    ShowPanel("MultiAppRecommend_FloatingPanel");
}

void MultiAPPRecommend::OpenAppRecommend_ListPanel() {
    ShowPanel("MultiAppRecommend_ListPanel");
}

}  // namespace game::OnlineConfigMng
