#pragma once
// MultiAPPRecommend: the makers' other apps, read from the built-in text asset at onlineAppDataPath,
// and the two recommendation panels, the floating one and the list. Main thread only.
//
// Recommendation data: a JSON object with "GameSelf" (the key of this app) and "AllGames" (app key ->
// app). An app has "多语言信息" (language -> text key -> text), "应用图标地址" (its icon address) and
// "下载地址" (platform -> download address). Data without "GameSelf" or "AllGames" leaves the list
// empty; an app that lacks one of its three members is left out. Both with an error.

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "game/onlineconfig/OrderedDict.h"

namespace game::OnlineConfigMng {

struct AppInfo {
    OrderedDict<TextDict> languageIntroDict;
    TextDict downloadURLDict;
    std::string appIconURL;
};

struct MultiAppInfo {
    std::string gameSelf;
    OrderedDict<AppInfo> appInfoDict;
};

class MultiAPPRecommend {
public:
    std::shared_ptr<engine::TextAsset> OnlineAppDatas;
    MultiAppInfo MultiAppInfos;
    std::string onlineAppDataPath = "OnlineData/PropertiesYourself_MultiAppRecommendData";

    // Loads the recommendation data from onlineAppDataPath and reads it; the argument is not read.
    void Init(const std::optional<std::string>& onlineConfigText);
    // Reads OnlineAppDatas into a new MultiAppInfos.
    void ParseMultiAppData();
    void OpenAppRecommend_FloatingPanel();
    void OpenAppRecommend_ListPanel();
};

}  // namespace game::OnlineConfigMng
