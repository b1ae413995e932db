#pragma once
// PanelServiceUi: what the platform services show the player (GM::serviceUi), shown through the scene's
// panel manager: a panel by name with its texts as the panel's arguments, and the manager's loading
// indicator. Once the panel manager is gone, requests show nothing.

#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/services/IServiceUi.h"
#include "game/ui/UIManager.h"

namespace game {

class PanelServiceUi final : public IServiceUi {
public:
    explicit PanelServiceUi(engine::Handle<UIManager> uiManager) : uiManager_(uiManager) {}

    void ShowUIPanel(const std::string& name, const std::vector<std::string>& args) override;
    void SetLoadingShown(bool shown) override;

private:
    engine::Handle<UIManager> uiManager_;
};

}  // namespace game
