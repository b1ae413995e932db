#pragma once
// SaveBuildPanelOpener: opens the save-point panel ("SaveBuildPanel") with one argument, the save point
// the player uses. The game's screens implement it and set GM::saveBuildPanel.

namespace game {

class SaveBuild;

class SaveBuildPanelOpener {
public:
    virtual ~SaveBuildPanelOpener() = default;
    virtual void Show(SaveBuild& build) = 0;
};

}  // namespace game
