/*
 * Each helper but Column makes a named child object through Box, adds and wires its components,
 * and returns the main one by reference, so that a template can store it in a panel field or go on
 * building under it. Column instead adds a layout to an object that already exists. Button and
 * Icon are put together from the simpler pieces.
 */
#pragma once
// The widgets that the save point's two panels' templates share: pictures and labels that let presses
// through, buttons, views anchored right of the middle, columns and item cells.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/ItemIcon.h"
#include "game/ui/WidgetLayout.h"

namespace game::savepointwidgets {

using engine::SceneObject;
using engine::Vector2;
using engine::ui::RectTransform;

using widgets::Box;
using widgets::Label;
using widgets::Stretched;

inline engine::ui::Image& Picture(SceneObject& parent, const std::string& name, Vector2 position,
                                  Vector2 size, engine::Color color = {1, 1, 1, 1}) {
    auto& image = Box(parent, name, position, size).gameObject().AddComponent<engine::ui::Image>();
    image.color = color;
    // Without this a picture lying on a button, such as the craft marker, would take the presses
    // meant for the button.
    image.raycastTarget = false;
    return image;
}

inline ButtonEx& Button(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                        std::string text) {
    RectTransform& rt = Box(parent, name, position, size);
    auto& face = rt.gameObject().AddComponent<engine::ui::Image>();
    auto& button = rt.gameObject().AddComponent<ButtonEx>();
    // The face is both the button's target graphic and the image that takes its presses, so its
    // raycastTarget stays untouched, unlike in Picture.
    button.targetGraphic = &face;
    button.text = &Label(rt.gameObject(), "text", std::move(text), 40);
    return button;
}

// A canvas group whose view is anchored three quarters of the way across its parent.
inline engine::ui::CanvasGroup& View(SceneObject& parent, const std::string& name, Vector2 position,
                                     Vector2 size) {
    RectTransform& rt = Box(parent, name, position, size);
    // Both anchors are the same point, so the size does not stretch with the parent: in one 1600
    // wide the view is placed from x = 1200.
    rt.SetAnchors({0.75f, 0.5f}, {0.75f, 0.5f});
    // Set again after the anchors, so that the position counts from the new ones.
    rt.SetAnchoredPosition(position);
    return rt.gameObject().AddComponent<engine::ui::CanvasGroup>();
}

inline engine::ui::VerticalLayoutGroup& Column(SceneObject& o, float spacing) {
    auto& layout = o.AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.padding = {10, 10, 10, 10};
    layout.spacing = spacing;
    layout.childAlignment = engine::ui::TextAnchor::UpperCenter;
    // Without forced expansion, spare room stays below the rows instead of being shared out among
    // them.
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    return layout;
}

// An item cell: its icon and name.
inline ItemIcon& Icon(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    RectTransform& rt = Box(parent, name, position, size);
    auto& icon = rt.gameObject().AddComponent<ItemIcon>();
    icon.image = &Picture(rt.gameObject(), "image", {}, size);
    // Label takes no position or size, so a box places it. For a cell 100 high the box is centred
    // at -70 and 40 high, so it starts right at the cell's lower edge, -50.
    icon.nameText =
        &Label(Box(rt.gameObject(), "nameText", {0, -size.y / 2 - 20}, {size.x * 2, 40}).gameObject(), "text",
               "", 28);
    // Centred on the lower right corner, so half of the count's box hangs outside the cell.
    icon.count = &Label(Box(rt.gameObject(), "count", {size.x / 2, -size.y / 2}, {80, 40}).gameObject(),
                        "text", "", 24);
    return icon;
}

}  // namespace game::savepointwidgets
