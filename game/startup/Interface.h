#pragma once
// The game's interface as a scene holds it: the main canvas with the root of every panel, its
// letterbox masks and the selection frame; the event system; the player's input; and the panel manager
// with its actions. The panel templates are registered by whoever builds the level.

#include "engine/input/PlayerInput.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GM.h"
#include "game/ui/CanvasFixer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISelectFrame.h"

namespace game {

struct InterfaceOptions {
    // The event system reads an engine::ui::UIInputFeed that the caller feeds by hand, in place of the
    // game's interface action map.
    bool handFed = false;
};

// What BuildInterface made.
struct Interface {
    engine::ui::Canvas* screen = nullptr;  // the screen's canvas; GM::mainCanvas is its letterboxed root
    CanvasFixer* fixer = nullptr;
    UISelectFrame* selectFrame = nullptr;  // the frame's template, inactive
    engine::ui::EventSystem* events = nullptr;
    engine::ui::UIInputFeed* feed = nullptr;  // with InterfaceOptions::handFed only
    engine::PlayerInput* playerInput = nullptr;
    UIManager* manager = nullptr;
};

// The panel manager's own actions, an address of an action asset with the map "UIManager".
constexpr const char* kManagerActionsAsset = "Input/UIManagerActions.json";

// The panel manager's actions, its map "UIManager" with "Cancel", "TabLeft", "TabRight" and "Pause".
// A missing or unusable asset is logged, naming the file, and the actions stand in bound to nothing.
std::shared_ptr<engine::InputActionAsset> LoadManagerActions();

// Builds the interface into `scene` (before it loads) and hands it to `gm` (mainCanvas, uiManager).
// The panel manager's back action is live, as the scene's input setup makes it; the manager itself
// starts in start-up step 7.
Interface BuildInterface(engine::Scene& scene, GM& gm, const InterfaceOptions& options = {});

}  // namespace game
