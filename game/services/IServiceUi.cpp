/*
 * Forwards panel and loading requests to the scene's UI service, checking both pointers at each
 * call, so nothing is cached.
 */
#include "game/services/IServiceUi.h"

#include "game/core/GM.h"

namespace game {

void IServiceUi::ShowPanel(const std::string& name, const std::vector<std::string>& args) {
    if (GM::ins && GM::ins->serviceUi) GM::ins->serviceUi->ShowUIPanel(name, args);
}

void IServiceUi::ShowLoading(bool shown) {
    if (GM::ins && GM::ins->serviceUi) GM::ins->serviceUi->SetLoadingShown(shown);
}

}  // namespace game
