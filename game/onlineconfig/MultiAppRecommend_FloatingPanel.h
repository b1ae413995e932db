#pragma once
// MultiAppRecommend_FloatingPanel: the floating recommendation of one app, showing what SetParams
// gives it: the app's icon, name and introduction. Main thread only.

#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"
#include "game/onlineconfig/OnlineConfigPanelBase.h"

namespace game::OnlineConfigMng {

class MultiAppRecommend_FloatingPanel : public OnlineConfigPanelBase {
public:
    std::shared_ptr<engine::Sprite> appIcon;
    std::string appName;
    std::string appIntro;

    void SetParams(std::shared_ptr<engine::Sprite> appIcon_, std::string appName_, std::string appIntro_) {
        appIcon = std::move(appIcon_);
        appName = std::move(appName_);
        appIntro = std::move(appIntro_);
    }
    void Show() override {}
    void OnClickApp() {}
};

}  // namespace game::OnlineConfigMng
