/*
 * Builds the tip's widgets under a root that fills its parent and hands the panel the one object
 * it moves and fades.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/PanelTemplates.h"
#include "game/ui/TextTipPanel.h"
#include "game/ui/WidgetLayout.h"

namespace game {

using engine::SceneObject;
using engine::ui::RectTransform;
using widgets::Box;
using widgets::Label;
using widgets::Stretched;

// "TextTipPanel": a dark strip low on the screen with the message; it lets presses through.
void TextTipPanelTemplate(SceneObject& root) {
    Stretched(root);
    auto& panel = root.AddComponent<TextTipPanel>();
    RectTransform& content = Box(root, "contentForTween", {0, -380}, {1200, 110});
    auto& strip = content.gameObject().AddComponent<engine::ui::Image>();
    strip.color = {0, 0, 0, 0.7f};
    // An image here would otherwise block whatever lies under the strip while a tip shows.
    strip.raycastTarget = false;
    panel.contentForTween = &content;
    // The group sits on the strip's own object, so strip and message fade as one.
    panel.canvasGroupForTween = &content.gameObject().AddComponent<engine::ui::CanvasGroup>();
    panel.text = &Label(content.gameObject(), "text", "", 40);
}

}  // namespace game
