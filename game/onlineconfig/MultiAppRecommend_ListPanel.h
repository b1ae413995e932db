#pragma once
// MultiAppRecommend_ListPanel: the list of recommended apps; it shows what its template holds.

#include "game/onlineconfig/OnlineConfigPanelBase.h"

namespace game::OnlineConfigMng {

class MultiAppRecommend_ListPanel : public OnlineConfigPanelBase {
public:
    void Show() override {}
};

}  // namespace game::OnlineConfigMng
