// Feeds arbitrary bytes to the online configuration's readers, as a configuration server could send
// them: decoded from GB 18030 (valid UTF-8 that keeps ASCII as it is), then read as version
// data and as recommendation data, both from the decoded text and from the raw bytes. Version data is
// taken exactly when it is an object with the five object members, and then keeps every member; every
// version number reads back from its text; the app list holds no more apps than the data lists.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/io/Files.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/TextEncoding.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/onlineconfig/CheckVersionUpdate.h"
#include "game/onlineconfig/Expand.h"
#include "game/onlineconfig/MultiAPPRecommend.h"
#include "game/onlineconfig/OnlineConfigManager.h"

namespace {

using fuzzing::Check;

using namespace game::OnlineConfigMng;
using Json = nlohmann::ordered_json;

std::optional<Json> Object(const std::string& text) {
    try {
        Json j = engine::json::Parse(text);
        if (j.is_object()) return j;
    } catch (const Json::exception&) {
    }
    return std::nullopt;
}

void CheckVersionNumber(const std::string& text) {
    const auto n = Expand::StringToNumberVersion(text);
    if (n)
        Check(Expand::StringToNumberVersion(Expand::NumberToStringVersion(*n)) == n,
              "a version number reads back");
}

void ReadVersionData(OnlineConfigManager& manager, const std::string& text) {
    CheckVersionUpdate& check = *manager.checkVer;
    check.OnlineVersionData = text;
    const bool read = check.ParseOnlineData();

    const std::optional<Json> data = Object(text);
    bool shaped = data.has_value();
    for (const char* name : {"最新版本", "最小版本", "更新内容", "更新路径", "自定义参数"})
        shaped = shaped && data->contains(name) && (*data)[name].is_object();
    if (shaped)
        for (const auto& [language, texts] : (*data)["更新内容"].items())
            shaped = shaped && texts.is_object();
    Check(read == shaped, "version data is taken exactly when it has its shape");

    const auto& info = check.OnlineVersionInfos;
    if (!read) {
        Check(info.latestVersionDict.empty() && info.updateDict.empty(), "refused data leaves nothing");
        return;
    }
    Check(info.latestVersionDict.size() == (*data)["最新版本"].size(), "every latest version is kept");
    Check(info.updateDict.size() == (*data)["更新内容"].size(), "every language's texts are kept");
    Check(info.customedParamDict.size() == (*data)["自定义参数"].size(), "every custom parameter is kept");
    for (const auto& [platform, version] : info.latestVersionDict) CheckVersionNumber(version);
    for (const auto& [language, texts] : info.updateDict)
        for (const auto& [version, update] : texts) CheckVersionNumber(version);
    check.GetUpdateTexts(0);
    check.CheckVersion();
}

void ReadAppData(MultiAPPRecommend& recommend, const std::string& text) {
    recommend.OnlineAppDatas = std::make_shared<engine::TextAsset>("apps", text);
    recommend.ParseMultiAppData();
    const std::optional<Json> data = Object(text);
    const std::size_t listed = data && data->contains("AllGames") && (*data)["AllGames"].is_object()
                                   ? (*data)["AllGames"].size()
                                   : 0;
    Check(recommend.MultiAppInfos.appInfoDict.size() <= listed, "no more apps than the data lists");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static OnlineConfigManager* manager = [] {
        engine::Log::SetConsoleEnabled(false);
        auto* m = new OnlineConfigManager();
        m->Init("Android", "cn", std::nullopt);
        return m;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> text = engine::TextEncoding::Gb18030ToUtf8(bytes).text;
    {
        Check(engine::Files::ToValidUtf8(*text) == *text, "decoded text is valid UTF-8");
        bool ascii = true;
        for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        Check(!ascii || *text == bytes, "ASCII stays as it is");
        ReadVersionData(*manager, *text);
        ReadAppData(*manager->recommendApp, *text);
    }
    ReadVersionData(*manager, bytes);
    ReadAppData(*manager->recommendApp, bytes);
    return 0;
}
