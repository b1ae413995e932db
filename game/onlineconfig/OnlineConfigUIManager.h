#pragma once
// OnlineConfigUIManager: the package's own panel manager. Panels are templates registered by name
// under panelPath ("Prefab/Panel/<name>"), cloned onto the package canvas when shown, kept on a stack
// while open (the last opened on top) and destroyed when they close. Showing a panel that is open
// shows that same panel again; showing one that was closed makes a new one. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/onlineconfig/OnlineConfigPanelBase.h"

namespace game::OnlineConfigMng {

class OnlineConfigUIManager {
public:
    // Gets the panel that was shown, during the call of ShowUIPanel.
    using VoidPanelBaseFunc = std::function<void(OnlineConfigPanelBase&)>;

    std::string panelPath = "Prefab/Panel/{0}";
    std::vector<engine::Handle<OnlineConfigPanelBase>> panelStack;
    // The panel last made under each name; it reads empty once that panel has closed.
    std::map<std::string, engine::Handle<OnlineConfigPanelBase>> panelDict;

    // Shows the named panel on the package canvas (OnlineConfigManager::instance) and hands it to
    // `OnPanelLoaded`. A name without a template logs an error and shows nothing.
    void ShowUIPanel(const std::string& panelName, const VoidPanelBaseFunc& OnPanelLoaded = {});
    // Does nothing: panels close themselves.
    void CloseUIPanelByName(const std::string& panelName);
    // Takes `panel` off the stack; the panel's own Close calls this.
    void RemoveFromStack(const OnlineConfigPanelBase& panel);
};

}  // namespace game::OnlineConfigMng
