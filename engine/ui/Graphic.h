#pragma once
// Graphic: a drawn element of an interface (an image or a text), with its colour and whether it
// catches pointer presses (raycastTarget). Image: a sprite with a fill amount for filled bars.
// Headless: nothing is drawn; the values are data that the game and tests read.

#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    // The nearest canvas on this object or above it, or nullptr.
    Canvas* canvas() const;
    // Whether a press at this screen point lands on this graphic: active and enabled, a raycast
    // target, under a canvas, inside its rectangle, and not under a canvas group that lets raycasts
    // through.
    bool Raycast(Vector2 screenPoint) const;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number reads as 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine::ui
