#pragma once
// OnlineConfigPanelBase: the base of the package's panels, a component on the root of each panel
// template. The package's panel manager shows a panel and keeps it on its stack while it is open;
// closing takes this panel off the stack, wherever it stands, and destroys its object. Main thread only.

#include "engine/scene/Scene.h"

namespace game::OnlineConfigMng {

class OnlineConfigPanelBase : public engine::Component {
public:
    // Called each time the panel is shown; nothing in the base.
    virtual void Show() {}
    // Closes this panel. Closing a panel that is already closed does nothing.
    virtual void Close();
};

}  // namespace game::OnlineConfigMng
