#include "game/screens/PanelServiceUi.h"

namespace game {

void PanelServiceUi::ShowUIPanel(const std::string& name, const std::vector<std::string>& args) {
    if (!uiManager_) return;
    // Panels read a text argument as a std::string.
    uiManager_->ShowUIPanel(name, PanelArgs(args.begin(), args.end()));
}

void PanelServiceUi::SetLoadingShown(bool shown) {
    if (uiManager_ && uiManager_->loadingObj) uiManager_->loadingObj->SetActive(shown);
}

}  // namespace game
