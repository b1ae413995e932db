#pragma once
// What the platform services show the player: panels by name and the loading indicator. The start-up
// sets GM::serviceUi over the panel manager (PanelServiceUi); where none is set (a fixture without UI)
// the services show nothing and go on.

#include <string>
#include <vector>

namespace game {

class IServiceUi {
public:
    virtual ~IServiceUi() = default;
    // Opens the panel `name` with text arguments, without a callback.
    virtual void ShowUIPanel(const std::string& name, const std::vector<std::string>& args) = 0;
    // Shows or hides the loading indicator.
    virtual void SetLoadingShown(bool shown) = 0;

    // Through GM::ins->serviceUi, when there is one.
    static void ShowPanel(const std::string& name, const std::vector<std::string>& args = {});
    static void ShowLoading(bool shown);
};

}  // namespace game
