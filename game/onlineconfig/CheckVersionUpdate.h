#pragma once
// CheckVersionUpdate: reads a version-data text and, when this build (Application::Version) is older
// than the latest version published for the platform, shows the update prompt
// "CheckVersionUpdatePanel": mandatory when the build is also older than the minimum version. The
// prompt lists the update texts of every newer version. Main thread only.
//
// Version data: a JSON object with the five object members "最新版本" (platform -> latest version),
// "最小版本" (platform -> minimum version), "更新内容" (language -> version -> update text),
// "更新路径" (platform -> update address) and "自定义参数" (custom parameters, kept and not read).
// Text that does not read as such an object is refused whole, with an error, and leaves the data
// empty. Version texts that are not three numbers bring no prompt and an error line.

#include <cstdint>
#include <string>

#include "game/onlineconfig/OrderedDict.h"

namespace game::OnlineConfigMng {

class CheckVersionUpdate {
public:
    struct OnlineVersionInfo {
        TextDict latestVersionDict;
        TextDict minimumVersionDict;
        OrderedDict<TextDict> updateDict;
        TextDict updatePathDict;
        TextDict customedParamDict;
    };

    std::string OnlineVersionData;
    OnlineVersionInfo OnlineVersionInfos;

    // Takes the version data, reads it and, when it is not refused, checks the version.
    void Init(std::string onlineConfigText);
    // Reads OnlineVersionData into a new OnlineVersionInfos; false, with an error logged, when the
    // text is refused.
    bool ParseOnlineData();
    // Compares this build's version with the platform's latest and minimum and shows the prompt.
    void CheckVersion();
    // The update texts of every version newer than `localVersion` for the language in use, in data
    // order, one after another with a line break between them; empty when there is none.
    std::string GetUpdateTexts(std::int64_t localVersion) const;
};

}  // namespace game::OnlineConfigMng
