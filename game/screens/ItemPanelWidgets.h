#pragma once
// The widgets that the bag panel's and the equipment panel's templates share: rects, backings, labels
// that let presses through, buttons and item cells, in the bag's colours.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/ItemIcon.h"

namespace game::itemwidgets {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;

inline constexpr Color kShade{0, 0, 0, 0.6f};
inline constexpr Color kPane{0.12f, 0.12f, 0.16f, 0.95f};
inline constexpr Color kCell{0.25f, 0.25f, 0.3f, 1};
inline constexpr Color kButton{0.3f, 0.45f, 0.7f, 1};

inline ui::RectTransform& Rect(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
    ui::RectTransform& rt = ui::RectTransform::Of(o);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

inline ui::RectTransform& Stretch(ui::RectTransform& rt) {
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({});
    rt.SetAnchoredPosition({});
    return rt;
}

inline ui::Image& Backdrop(SceneObject& o, Color color) {
    auto& image = o.AddComponent<ui::Image>();
    image.color = color;
    return image;
}

// A text that lets presses through.
inline ui::Text& Label(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                       float fontSize, std::string text = "") {
    auto& label = Rect(parent, name, position, size).gameObject().AddComponent<ui::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.raycastTarget = false;
    return label;
}

inline ButtonEx& Button(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                        std::string text) {
    SceneObject& o = Rect(parent, name, position, size).gameObject();
    auto& button = o.AddComponent<ButtonEx>();
    button.targetGraphic = &Backdrop(o, kButton);
    button.text = &Label(o, "text", {}, size, 36, std::move(text));
    return button;
}

// An item cell: the icon, the name and the count on a backing that is its button, unless the cell
// sits on a button of its own (a list row).
inline ItemIcon& Cell(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      bool withButton = true) {
    SceneObject& o = Rect(parent, name, position, size).gameObject();
    auto& icon = o.AddComponent<ItemIcon>();
    auto& backing = Backdrop(o, kCell);
    if (withButton) {
        auto& button = o.AddComponent<ButtonEx>();
        button.targetGraphic = &backing;
        icon.button = &button;
    } else {
        backing.raycastTarget = false;
    }
    auto& image =
        Rect(o, "image", {0, 10}, {size.x - 30, size.y - 30}).gameObject().AddComponent<ui::Image>();
    image.raycastTarget = false;
    icon.image = &image;
    icon.nameText = &Label(o, "nameText", {0, -size.y / 2 + 14}, {size.x, 28}, 22);
    icon.count = &Label(o, "count", {size.x / 2 - 30, size.y / 2 - 16}, {60, 28}, 22);
    return icon;
}

}  // namespace game::itemwidgets
