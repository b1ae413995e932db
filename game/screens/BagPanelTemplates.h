#pragma once
// The templates of the bag panel ("BagPanel") and of the equipment panel it opens ("EqiupPanel"),
// laid out for the 1920 x 1080 canvas. Widgets are named after the fields that hold them, so a script
// reaches them by path ("BagPanel/rightTrans/useButton"); list entries add their index
// ("BagPanel/leftTrans/itemGrid/itemIcons0").

#include "engine/scene/Scene.h"

namespace game {

// Builds each panel on a template's root object.
void BuildBagPanel(engine::SceneObject& root);
void BuildEquipPanel(engine::SceneObject& root);
// Registers both templates at their panel addresses.
void RegisterBagPanels();

}  // namespace game
