#pragma once
// CheckVersionUpdatePanel: the update prompt. It keeps whether the update is mandatory and the update
// texts it lists; "update" opens the platform's update address (only an http or https one) and closes
// an optional prompt, "don't update" closes it. A mandatory prompt stays open. Main thread only.

#include <string>

#include "game/onlineconfig/OnlineConfigPanelBase.h"

namespace game::OnlineConfigMng {

class CheckVersionUpdatePanel : public OnlineConfigPanelBase {
public:
    bool mustUpdate = false;
    // The update texts the prompt lists.
    std::string updateTexts;

    void SetParams(bool mustUpdate, std::string allUpdateTexts);
    void Show() override {}
    void OnClickUpdate();
    void OnClickDontUpdate();
};

}  // namespace game::OnlineConfigMng
