/*
 * Decides whether a screen point hits a graphic, testing the graphic's own state and its canvas
 * before its groups and rectangle, and clamps an image's fill.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled() || !canvas()) return false;
    if (!CanvasGroup::GroupsBlockRaycasts(gameObject())) return false;
    return rectTransform().ContainsWorldPoint(screenPoint);
}

void Image::SetFillAmount(float amount) {
    // NaN fails the first comparison and gives 0.
    fillAmount_ = amount >= 0 ? (amount <= 1 ? amount : 1.0f) : 0.0f;
}

}  // namespace engine::ui
