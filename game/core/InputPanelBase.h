#pragma once
// InputPanelBase: the part of the on-screen controls (GM::inputPanel) that the player's controller
// drives. The screens' InputPanel derives from it. A scene without on-screen controls has none.

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"

namespace game {

class InputPanelBase : public engine::Component {
public:
    engine::Handle<engine::SceneObject> interactiveButton;  // (editor) shown while something is in reach
    engine::Handle<engine::ui::Image> rushCd;  // (editor) filled image: 1 while dashing, down to 0 when ready
};

}  // namespace game
