#pragma once
// DownloadHandler: a component on the package canvas that hosts the icon downloads and polls their
// requests each frame. An icon is stored as the file <persistent data path>/MultiAppRecommend/<app>,
// replacing an older one; the folder is made when missing. Main thread only.

#include <string>

#include "engine/io/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"

namespace game::OnlineConfigMng {

class DownloadHandler : public engine::Component {
public:
    static constexpr bool kUpdates = true;

    DownloadHandler() = default;
    // A copy starts with no requests of its own.

    // The folder of the icons, under the persistent data path.
    static std::string IconFolder();
    // True for a name that stays inside the icon folder: not empty, not ".", without a path
    // separator, a parent-folder step ("..") or a NUL.
    static bool IsIconName(const std::string& appName);

    // Downloads the icon at `fileURL` and stores it for `appName`; run it on this handler. Nothing is
    // written, and an error is logged, when the name is refused, the download fails or the bytes are
    // not a PNG or JPEG image; an older icon then stays as it was.
    engine::Routine MultiAppRecommend_DownloadIconFromServer(std::string fileURL, std::string appName);

protected:
    void Update() override { http_.Poll(); }

private:
    engine::RunTime<engine::HttpClient> http_;
};

}  // namespace game::OnlineConfigMng
