#pragma once
// The widgets that the confirmation dialog's and the ending screen's templates share: labels that let
// presses through and coloured buttons with a label.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/WidgetLayout.h"

namespace game::boxwidgets {

using engine::SceneObject;
using engine::ui::RectTransform;
using widgets::Box;

inline engine::ui::Text& Label(SceneObject& parent, const std::string& name, float fontSize) {
    return widgets::Label(parent, name, "", fontSize);
}

inline ButtonEx& Button(SceneObject& parent, const std::string& name, engine::Color color) {
    RectTransform& box = Box(parent, name, {}, {260, 100});
    auto& image = box.gameObject().AddComponent<engine::ui::Image>();
    image.color = color;
    auto& button = box.gameObject().AddComponent<ButtonEx>();
    button.targetGraphic = &image;
    button.text = &Label(box.gameObject(), "text", 40);
    return button;
}

}  // namespace game::boxwidgets
