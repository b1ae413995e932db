#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/screens/PanelTemplates.h"
#include "game/screens/PausePanel.h"
#include "game/ui/ButtonEx.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::ui::RectTransform;

RectTransform& Rect(SceneObject& parent, std::string name, Vector2 position, Vector2 size) {
    SceneObject& object = parent.scene().CreateObject(std::move(name), &parent.transform());
    RectTransform& rect = RectTransform::Of(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// A text over the whole of `parent` that lets presses through to it.
engine::ui::Text& Label(SceneObject& parent, std::string text, float fontSize) {
    RectTransform& rect = Rect(parent, "text", {}, {});
    rect.SetAnchors({0, 0}, {1, 1});
    auto& label = rect.gameObject().AddComponent<engine::ui::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.raycastTarget = false;
    return label;
}

// A widget with its backdrop, which is what presses hit.
template <class W>
W& Widget(SceneObject& parent, std::string name, Vector2 position, Vector2 size) {
    RectTransform& rect = Rect(parent, std::move(name), position, size);
    rect.gameObject().AddComponent<engine::ui::Image>().color = {0.2f, 0.2f, 0.25f, 1};
    return rect.gameObject().AddComponent<W>();
}

}  // namespace

// The panel slides in whole, its dimmed backdrop with it. Every widget that a field holds is a child
// of the root named after the field, so a script reaches it as "PausePanel/<field>"; the command
// line's button is "PausePanel/cheatButton".
void PausePanelTemplate(SceneObject& root) {
    RectTransform& rootRect = RectTransform::Of(root);
    rootRect.SetAnchors({0, 0}, {1, 1});
    rootRect.SetSizeDelta({});
    rootRect.SetAnchoredPosition({});
    auto& panel = root.AddComponent<PausePanel>();
    panel.isTopPanel = true;
    panel.canClose = true;  // "back" resumes play
    auto& backdrop = root.AddComponent<engine::ui::Image>();
    backdrop.color = {0, 0, 0, 0.6f};
    panel.backGroundForTween = &backdrop;
    panel.contentForTween = &rootRect;
    panel.canvasGroupForTween = &root.AddComponent<engine::ui::CanvasGroup>();

    RectTransform& menu = Rect(root, "buttonParent", {0, 330}, {700, 220});
    Label(Rect(menu.gameObject(), "title", {0, 60}, {600, 80}).gameObject(), "暂停", 64);
    auto& resume = Widget<ButtonEx>(menu.gameObject(), "continueButton", {0, -50}, {320, 90});
    resume.text = &Label(resume.gameObject(), "继续", 40);
    resume.onClick.AddPersistentListener(panel, [](PausePanel& p) { p.UIManagerClose(); });
    panel.buttonParent = &menu;

    const auto slider = [&](const char* name, const char* label, float y) -> engine::ui::Slider& {
        auto& s = Widget<engine::ui::Slider>(root, name, {100, y}, {800, 60});
        Label(Rect(s.gameObject(), "label", {-560, 0}, {280, 60}).gameObject(), label, 40);
        return s;
    };
    panel.audioSlider = &slider("audioSlider", "音效", 150);
    panel.musicSlider = &slider("musicSlider", "音乐", 50);
    // The sound slider applies at once too, as the music slider does; both save again at the close.
    panel.audioSlider->onValueChanged.AddPersistentListener(panel, &PausePanel::SaveAudioSetting);

    auto& toggle = Widget<engine::ui::Toggle>(root, "dayNightButton", {-300, -60}, {80, 80});
    auto& check =
        Rect(toggle.gameObject(), "checkmark", {}, {60, 60}).gameObject().AddComponent<engine::ui::Image>();
    check.raycastTarget = false;
    toggle.graphic = &check;
    Label(Rect(toggle.gameObject(), "label", {300, 0}, {480, 80}).gameObject(), "显示昼夜按钮", 40);
    toggle.onValueChanged.AddPersistentListener(panel,
                                                [](PausePanel& p, bool) { p.OnClickDayNightButton(); });
    panel.dayNightButton = &toggle;

    auto& field = Widget<engine::ui::InputField>(root, "cheatInput", {-130, -220}, {740, 90});
    field.textComponent = &Label(field.gameObject(), "", 40);
    field.SetCharacterLimit(64);
    panel.cheatInput = &field;
    auto& run = Widget<ButtonEx>(root, "cheatButton", {380, -220}, {220, 90});
    run.text = &Label(run.gameObject(), "执行", 40);
    run.onClick.AddPersistentListener(panel, &PausePanel::ClickCheatButton);

    panel.defaultSelected = &resume;
}

}  // namespace game
