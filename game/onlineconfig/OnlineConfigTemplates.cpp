#include "game/onlineconfig/OnlineConfigTemplates.h"

#include <functional>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/onlineconfig/CheckVersionUpdatePanel.h"
#include "game/onlineconfig/MultiAppRecommend_FloatingPanel.h"
#include "game/onlineconfig/MultiAppRecommend_ListPanel.h"

namespace game::OnlineConfigMng {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// Above canvases of the default order 0, such as the game's own, so a prompt is not hidden under them.
constexpr int kSortingOrder = 100;
// Dims the game and catches the presses meant for it while a prompt is open.
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kWindow{0.96f, 0.96f, 0.96f};
constexpr Color kInk{0.15f, 0.15f, 0.15f};
constexpr Color kPrimary{0.2f, 0.55f, 0.95f};
constexpr Color kSecondary{0.78f, 0.78f, 0.78f};

void RegisterTemplate(const std::string& name, const std::function<void(SceneObject&)>& build) {
    engine::Assets::Register("Prefab/Panel/" + name, engine::Prototype::Make(name, build));
}

// A child object of `parent` with a rectangle of `size` centred in the parent's.
ui::RectTransform& Child(SceneObject& parent, const char* name, Vector2 size) {
    SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
    ui::RectTransform& rt = ui::RectTransform::Of(o);
    rt.SetSizeDelta(size);
    return rt;
}

// Makes `rt` cover its parent's rectangle, less the insets (left and bottom, right and top).
void Stretch(ui::RectTransform& rt, Vector2 lowerLeftInset = {}, Vector2 upperRightInset = {}) {
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin(lowerLeftInset);
    rt.SetOffsetMax({-upperRightInset.x, -upperRightInset.y});
}

ui::Image& Backdrop(SceneObject& object, Color color) {
    auto& image = object.AddComponent<ui::Image>();
    image.color = color;
    return image;
}

// A text that lets presses through to what lies under it.
ui::Text& Label(SceneObject& object, std::string text, float fontSize) {
    auto& label = object.AddComponent<ui::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = kInk;
    label.raycastTarget = false;
    return label;
}

// A button of `size` with its label over the whole of it.
ui::Button& MakeButton(SceneObject& parent, const char* name, Vector2 size, Color color, std::string label) {
    SceneObject& o = Child(parent, name, size).gameObject();
    auto& button = o.AddComponent<ui::Button>();
    button.targetGraphic = &Backdrop(o, color);
    ui::RectTransform& text = Child(o, "Text", {});
    Stretch(text);
    Label(text.gameObject(), std::move(label), 36);
    return button;
}

// The button in the upper-right corner of `window` that closes `panel`.
template <class Panel>
ui::Button& CloseButton(SceneObject& window, Panel& panel) {
    ui::Button& button = MakeButton(window, "btn_Close", {64, 64}, kSecondary, "×");
    ui::RectTransform& rt = *button.gameObject().GetComponent<ui::RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetAnchoredPosition({-12, -12});
    button.onClick.AddPersistentListener(panel, [](Panel& p) { p.Close(); });
    return button;
}

}  // namespace

void OnlineConfigTemplates::Register() {
    RegisterTemplate("OnlineConfigCanvas", BuildCanvas);
    RegisterTemplate("CheckVersionUpdatePanel", BuildCheckVersionUpdatePanel);
    RegisterTemplate("MultiAppRecommend_FloatingPanel", BuildFloatingPanel);
    RegisterTemplate("MultiAppRecommend_ListPanel", BuildListPanel);
}

void OnlineConfigTemplates::BuildCanvas(SceneObject& root) {
    ui::RectTransform::Of(root);
    root.AddComponent<ui::Canvas>().sortingOrder = kSortingOrder;
}

void OnlineConfigTemplates::BuildCheckVersionUpdatePanel(SceneObject& root) {
    Stretch(ui::RectTransform::Of(root));
    Backdrop(root, kShade);
    auto& panel = root.AddComponent<CheckVersionUpdatePanel>();

    SceneObject& window = Child(root, "Window", {960, 600}).gameObject();
    Backdrop(window, kWindow);
    ui::RectTransform& texts = Child(window, "txt_UpdateText", {});
    Stretch(texts, {48, 160}, {48, 48});
    panel.txt_UpdateText = &Label(texts.gameObject(), "", 36);

    // A row that keeps its buttons centred, so "update" alone sits in the middle.
    ui::RectTransform& row = Child(window, "Buttons", {0, 100});
    row.SetAnchors({0, 0}, {1, 0});
    row.SetPivot({0.5f, 0});
    row.SetAnchoredPosition({0, 40});
    auto& layout = row.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    layout.childAlignment = ui::TextAnchor::MiddleCenter;
    layout.spacing = 60;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    panel.btn_DontUpdate =
        &MakeButton(row.gameObject(), "btn_DontUpdate", {320, 100}, kSecondary, "暂不更新");
    panel.btn_DontUpdate->onClick.AddPersistentListener(panel, &CheckVersionUpdatePanel::OnClickDontUpdate);
    panel.btn_Update = &MakeButton(row.gameObject(), "btn_Update", {320, 100}, kPrimary, "立即更新");
    panel.btn_Update->onClick.AddPersistentListener(panel, &CheckVersionUpdatePanel::OnClickUpdate);
}

void OnlineConfigTemplates::BuildFloatingPanel(SceneObject& root) {
    ui::RectTransform::Of(root).SetSizeDelta({760, 240});
    Backdrop(root, kWindow);
    auto& panel = root.AddComponent<MultiAppRecommend_FloatingPanel>();

    ui::RectTransform& icon = Child(root, "img_AppIcon", {180, 180});
    icon.SetAnchors({0, 0.5f}, {0, 0.5f});
    icon.SetPivot({0, 0.5f});
    icon.SetAnchoredPosition({30, 0});
    panel.img_AppIcon = &Backdrop(icon.gameObject(), Color::White());
    ui::RectTransform& name = Child(root, "txt_AppName", {});
    Stretch(name, {240, 150}, {90, 30});
    panel.txt_AppName = &Label(name.gameObject(), "", 40);
    ui::RectTransform& intro = Child(root, "txt_AppIntro", {});
    Stretch(intro, {240, 30}, {30, 100});
    panel.txt_AppIntro = &Label(intro.gameObject(), "", 30);
    panel.btn_Close = &CloseButton(root, panel);
}

void OnlineConfigTemplates::BuildListPanel(SceneObject& root) {
    ui::RectTransform::Of(root).SetSizeDelta({960, 720});
    Backdrop(root, kWindow);
    CloseButton(root, root.AddComponent<MultiAppRecommend_ListPanel>());
}

}  // namespace game::OnlineConfigMng
