/*
 * Puts one app's icon, name and introduction into the floating panel's widgets. Each widget is
 * tested separately, so a template without one of them still shows the other two, and Missing logs
 * the name of the absent field.
 */
#include "game/onlineconfig/MultiAppRecommend_FloatingPanel.h"

#include "engine/platform/Log.h"

namespace game::OnlineConfigMng {
namespace {

void Missing(const char* field) {
    engine::Log::Error(std::string("app recommendation: the floating panel's template has no ") + field);
}

}  // namespace

void MultiAppRecommend_FloatingPanel::SetParams(std::shared_ptr<engine::Sprite> appIcon, std::string appName,
                                                std::string appIntro) {
    if (img_AppIcon)
        img_AppIcon->sprite = std::move(appIcon);
    else
        Missing("img_AppIcon");
    if (txt_AppName)
        txt_AppName->text = std::move(appName);
    else
        Missing("txt_AppName");
    if (txt_AppIntro)
        txt_AppIntro->text = std::move(appIntro);
    else
        Missing("txt_AppIntro");
}

}  // namespace game::OnlineConfigMng
