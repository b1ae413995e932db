#pragma once
// SceneObjectBase: the common base of the level's doors; it adds nothing.

#include "engine/scene/Scene.h"

namespace game {

class SceneObjectBase : public engine::Component {};

}  // namespace game
