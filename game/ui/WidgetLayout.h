#pragma once
// Small builders for panel templates made in code: a rect that fills its parent, a box at a place, a
// label that lets presses through, and a panel's dimmed screen with the content it animates.

#include <string>
#include <utility>

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPanelBase.h"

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

// A child `name` of `parent` of `size`, pinned at `anchor` of the parent, with its pivot there too, and
// moved from it by `position`.
inline engine::ui::RectTransform& Pinned(engine::Transform& parent, std::string name, engine::Vector2 anchor,
                                         engine::Vector2 position, engine::Vector2 size) {
    engine::SceneObject& o = parent.gameObject().scene().CreateObject(std::move(name), &parent);
    engine::ui::RectTransform& rt = engine::ui::RectTransform::Of(o);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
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

// Makes `root` a top panel that can close, filling the screen: a dimmed backdrop
// ("backGroundForTween") and the content that the show and close animations move ("contentForTween",
// centred, of `contentSize`, or filling the screen when `stretch`), both set on `panel`.
inline engine::ui::RectTransform& PanelFrame(engine::SceneObject& root, UIPanelBase& panel,
                                             engine::Vector2 contentSize, bool stretch = false) {
    Stretched(root);
    panel.isTopPanel = true;
    panel.canClose = true;
    auto& dim = Stretched(root.scene().CreateObject("backGroundForTween", &root.transform()))
                    .gameObject()
                    .AddComponent<engine::ui::Image>();
    dim.color = {0, 0, 0, 0.6f};
    panel.backGroundForTween = &dim;
    engine::ui::RectTransform& content = Box(root, "contentForTween", {}, contentSize);
    if (stretch) Stretched(content.gameObject());
    panel.contentForTween = &content;
    panel.canvasGroupForTween = &content.gameObject().AddComponent<engine::ui::CanvasGroup>();
    return content;
}

}  // namespace game::widgets
