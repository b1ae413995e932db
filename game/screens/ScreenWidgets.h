#pragma once
// The widgets that the head-up display's template and the main screen's pieces share: rects that fill
// their parent and pictures.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WidgetLayout.h"

namespace game::screenwidgets {

using engine::ui::Image;
using engine::ui::RectTransform;

inline RectTransform& Stretch(RectTransform& rect) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return rect;
}

inline RectTransform& Stretched(engine::Transform& parent, std::string name) {
    return Stretch(widgets::Pinned(parent, std::move(name), {0.5f, 0.5f}, {}, {}));
}

inline Image& Picture(RectTransform& rect, engine::Color color, bool takesTouches) {
    auto& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

}  // namespace game::screenwidgets
