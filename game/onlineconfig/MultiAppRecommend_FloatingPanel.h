#pragma once
// MultiAppRecommend_FloatingPanel: the floating recommendation of one app, showing what SetParams
// gives it: the app's icon in img_AppIcon, its name and introduction in txt_AppName and txt_AppIntro.
// btn_Close closes it. Main thread only.

#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/onlineconfig/OnlineConfigPanelBase.h"

namespace game::OnlineConfigMng {

class MultiAppRecommend_FloatingPanel : public OnlineConfigPanelBase {
public:
    engine::Handle<engine::ui::Image> img_AppIcon;  // (template)
    engine::Handle<engine::ui::Text> txt_AppName;   // (template)
    engine::Handle<engine::ui::Text> txt_AppIntro;  // (template)
    engine::Handle<engine::ui::Button> btn_Close;   // (template) closes this panel

    // Puts the icon and the texts into their widgets; a widget the template lacks is skipped with an
    // error.
    void SetParams(std::shared_ptr<engine::Sprite> appIcon, std::string appName, std::string appIntro);
    void Show() override {}
    void OnClickApp() {}
};

}  // namespace game::OnlineConfigMng
