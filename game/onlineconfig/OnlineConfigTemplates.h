#pragma once
// OnlineConfigTemplates: the package's built-in templates, built in code: its canvas and its panels.
// Register puts each in the asset registry at the address the package loads it from,
// "Prefab/Panel/<name>", replacing what was there; a game that turns the package on registers them
// before it builds the manager. Each panel's widgets sit on objects named after the panel's fields
// that hold them, and its buttons are wired to the panel's handlers in the template, so every clone
// calls its own panel. The package brings no event system: presses reach the buttons through the
// scene's.

#include "engine/scene/Scene.h"

namespace game::OnlineConfigMng {

class OnlineConfigTemplates {
public:
    OnlineConfigTemplates() = delete;

    // Registers the canvas and every panel below.
    static void Register();

    // "OnlineConfigCanvas": a root canvas drawn above the game's own interface.
    static void BuildCanvas(engine::SceneObject& root);
    // "CheckVersionUpdatePanel": a shade over the whole canvas with a window that holds the update
    // texts and, in a centred row, "don't update" and "update".
    static void BuildCheckVersionUpdatePanel(engine::SceneObject& root);
    // "MultiAppRecommend_FloatingPanel": a small window with the app's icon, name and introduction
    // and a close button in its corner.
    static void BuildFloatingPanel(engine::SceneObject& root);
    // "MultiAppRecommend_ListPanel": a window with a close button in its corner; it lists nothing by
    // itself.
    static void BuildListPanel(engine::SceneObject& root);
};

}  // namespace game::OnlineConfigMng
