#pragma once
// CheckVersionUpdatePanel: the update prompt. txt_UpdateText lists the update texts; btn_Update opens
// the platform's update address (only an http or https one) and closes an optional prompt;
// btn_DontUpdate closes it and is hidden while the update is mandatory, so a mandatory prompt stays
// open. Main thread only.

#include <string>

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/onlineconfig/OnlineConfigPanelBase.h"

namespace game::OnlineConfigMng {

class CheckVersionUpdatePanel : public OnlineConfigPanelBase {
public:
    engine::Handle<engine::ui::Button> btn_Update;      // (template) calls OnClickUpdate
    engine::Handle<engine::ui::Button> btn_DontUpdate;  // (template) calls OnClickDontUpdate
    engine::Handle<engine::ui::Text> txt_UpdateText;    // (template)
    bool mustUpdate = false;

    // Keeps whether the update is mandatory, shows btn_DontUpdate only when it is not, and writes the
    // texts into txt_UpdateText. A widget the template lacks is skipped with an error.
    void SetParams(bool mustUpdate, std::string allUpdateTexts);
    void Show() override {}
    void OnClickUpdate();
    void OnClickDontUpdate();
};

}  // namespace game::OnlineConfigMng
