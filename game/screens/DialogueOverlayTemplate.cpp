/*
 * Builds the dialogue overlay's widget tree in code and connects it to the component that drives
 * it. The root is switched off first, the boxes and the option template are made under it, the
 * component's handles are filled in, and only then is the root switched on. The second builder
 * wraps this in a canvas of its own, whose sorting order is set before the overlay wakes.
 */
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "game/screens/DialogueOverlay.h"
#include "game/ui/WidgetLayout.h"

namespace game {

namespace {

using engine::Vector2;
using engine::ui::RectTransform;

void Stretch(RectTransform& rect) {
    // Anchors on opposite corners of the parent with no size of its own make the rect follow the
    // parent: under a 1920 by 1080 parent it is 1920 by 1080.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

engine::ui::Text& Label(RectTransform& rect, float fontSize) {
    auto& text = rect.gameObject().AddComponent<engine::ui::Text>();
    text.fontSize = fontSize;
    return text;
}

}  // namespace

DialogueOverlay& BuildDialogueOverlay(engine::Transform& canvas) {
    RectTransform& root = widgets::Pinned(canvas, "DialogueOverlay", {0.5f, 0.5f}, {}, {});
    Stretch(root);
    // Built asleep, so the overlay wakes (subscribes and hides) with every widget in place.
    root.gameObject().SetActive(false);

    RectTransform& subtitles =
        widgets::Pinned(root.transform(), "subtitlesGroup", {0.5f, 0}, {0, 40}, {1600, 280});
    // The box's backdrop is the overlay's click area: a tap on the line goes on.
    subtitles.gameObject().AddComponent<engine::ui::Image>().color = {0, 0, 0, 0.7f};
    // The portrait takes 20 to 260 across the box, so the texts start at 280; the speech, 1280
    // wide, then ends at 1560 of 1600.
    auto& portrait = widgets::Pinned(subtitles.transform(), "actorPortrait", {0, 0.5f}, {20, 0}, {240, 240})
                         .gameObject()
                         .AddComponent<engine::ui::Image>();
    auto& name =
        Label(widgets::Pinned(subtitles.transform(), "actorName", {0, 1}, {280, -20}, {600, 50}), 36);
    auto& speech =
        Label(widgets::Pinned(subtitles.transform(), "actorSpeech", {0, 1}, {280, -80}, {1280, 180}), 40);
    RectTransform& indicator =
        widgets::Pinned(subtitles.transform(), "waitInputIndicator", {1, 0}, {-20, 20}, {40, 40});
    indicator.gameObject().AddComponent<engine::ui::Image>();

    // The box's height follows the number of options (option height each, 10 above and below).
    RectTransform& options = widgets::Pinned(root.transform(), "optionsGroup", {0.5f, 0.5f}, {}, {800, 20});
    options.gameObject().AddComponent<engine::ui::Image>().color = {0, 0, 0, 0.6f};
    auto& layout = options.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    // OnMultipleChoiceRequest adds 20 to the box's height for the padding above and below, so the
    // two have to change together. Across, 800 less 20 leaves the 780 of an option.
    layout.padding = {10, 10, 10, 10};
    layout.childAlignment = engine::ui::TextAnchor::UpperCenter;
    layout.childControlWidth = true;
    layout.childForceExpandHeight = false;

    RectTransform& option = widgets::Pinned(options.transform(), "optionButton", {0.5f, 1}, {}, {780, 80});
    auto& face = option.gameObject().AddComponent<engine::ui::Image>();
    auto& button = option.gameObject().AddComponent<engine::ui::Button>();
    button.targetGraphic = &face;
    // Each clone's caption is written to the first Text found in it, so this label should stay the
    // only one in the template.
    RectTransform& label = widgets::Pinned(option.transform(), "Text", {0.5f, 0.5f}, {}, {});
    Stretch(label);
    Label(label, 36);

    auto& overlay = root.gameObject().AddComponent<DialogueOverlay>();
    overlay.subtitlesGroup = &subtitles;
    overlay.actorSpeech = &speech;
    overlay.actorName = &name;
    overlay.actorPortrait = &portrait;
    overlay.waitInputIndicator = &indicator;
    overlay.optionsGroup = &options;
    overlay.optionButton = &button;
    // Waking records the subtitle box's position as the one every line returns to, so the box must
    // not be placed later than this.
    root.gameObject().SetActive(true);
    return overlay;
}

DialogueOverlay& BuildDialogueCanvas(engine::Scene& scene) {
    engine::SceneObject& canvasObject = scene.CreateObject("DialogueCanvas");
    RectTransform::Of(canvasObject);
    canvasObject.AddComponent<engine::ui::Canvas>().sortingOrder = kDialogueSortingOrder;
    return BuildDialogueOverlay(canvasObject.transform());
}

}  // namespace game
