#pragma once
// Small builders for panel templates made in code: a rect that fills its parent, a box at a place, a
// label that lets presses through.

#include <string>
#include <utility>

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::widgets {

// Makes `o`'s rect fill its parent.
inline engine::ui::RectTransform& Stretched(engine::SceneObject& o) {
    engine::ui::RectTransform& rt = engine::ui::RectTransform::Of(o);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({});
    rt.SetAnchoredPosition({});
    return rt;
}

// A child `name` of `parent` of `size`, centred at `position` from the parent's centre.
inline engine::ui::RectTransform& Box(engine::SceneObject& parent, const std::string& name,
                                      engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
    engine::ui::RectTransform& rt = engine::ui::RectTransform::Of(o);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// A text child `name` filling `parent`; it is no raycast target.
inline engine::ui::Text& Label(engine::SceneObject& parent, const std::string& name, std::string text,
                               float fontSize) {
    auto& label = Stretched(parent.scene().CreateObject(name, &parent.transform()))
                      .gameObject()
                      .AddComponent<engine::ui::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.raycastTarget = false;
    return label;
}

}  // namespace game::widgets
