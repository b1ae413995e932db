#pragma once
// SpriteRenderer: shows a sprite on its object (data only).

#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/scene/Scene.h"

namespace engine {

class SpriteRenderer final : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();

    // The sprite's size in world units before the object's scale; zero without a sprite.
    Vector2 DrawnSize() const {
        if (!sprite || sprite->pixelsPerUnit <= 0) return {};
        return sprite->size / sprite->pixelsPerUnit;
    }
};

}  // namespace engine
