#pragma once
// InteractiveObjectBase: what the player's controller knows of a level object that the player can
// use: the event fired when the player uses it. The world's InteractiveObject derives from it and
// tells the controller when the player enters and leaves its trigger.

#include "engine/scene/Scene.h"
#include "game/core/MultiBool.h"

namespace game {

class InteractiveObjectBase : public engine::Component {
public:
    using InteractiveEvent = VoidNullFunction;

    InteractiveEvent interactiveEvent;  // (editor) fired when the player uses the object
};

}  // namespace game
