/*
 * Builds the main display on a template root. The MainUI component goes on the root first; each
 * widget is then created under it, stored in the component's field and, for buttons, bound to one
 * of its methods. A local helper makes every button here, so they share one look and differ in
 * name, place, size and label. Nothing here reads game state: the bar, the flash and the day/night
 * button get only their starting look.
 */
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/BagPanel.h"
#include "game/screens/EquipPanel.h"
#include "game/screens/MainUI.h"
#include "game/screens/PanelTemplates.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/WidgetLayout.h"

namespace game {

using namespace screenwidgets;
using engine::Vector2;

namespace {

constexpr float kDamageScreenTime = 0.4f;  // seconds

// The label is stretched over the whole button and takes no raycasts, so a press on the text
// reaches the face behind it.
ButtonEx& Button(engine::Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                 std::string label) {
    RectTransform& rect = widgets::Pinned(parent, std::move(name), anchor, position, size);
    Image& face = Picture(rect, {0.2f, 0.2f, 0.25f, 0.8f}, true);
    auto& button = rect.gameObject().AddComponent<ButtonEx>();
    button.targetGraphic = &face;
    auto& text = Stretched(rect.transform(), "text").gameObject().AddComponent<engine::ui::Text>();
    text.text = std::move(label);
    text.fontSize = 32;
    text.raycastTarget = false;
    button.text = &text;
    return button;
}

// The flash: idle until a hit plays "DamageScreen" from its start.
std::shared_ptr<engine::AnimatorController> DamageScreenStates() {
    auto states = std::make_shared<engine::AnimatorController>();
    states->name = "DamageScreen";
    states->animationClips = {{"Idle", 1, true}, {MainUI::kDamageScreenState, kDamageScreenTime}};
    return states;
}

}  // namespace

void MainUITemplate(engine::SceneObject& root) {
    Stretch(RectTransform::Of(root));
    auto& hud = root.AddComponent<MainUI>();
    engine::Transform& at = root.transform();

    RectTransform& frame = widgets::Pinned(at, "hpBarParent", {0, 1}, {40, -40}, {300, 36});
    Picture(frame, {0, 0, 0, 0.6f}, false);
    Image& fill = Picture(Stretched(frame.transform(), "hpBar"), {0.85f, 0.15f, 0.2f, 1}, false);
    // Only a Filled image draws a share of itself, which is how the bar can show the health left
    // without being resized.
    fill.type = Image::Type::Filled;
    hud.hpBarParent = &frame;
    hud.hpBar = &fill;

    RectTransform& flash = Stretched(at, "damageScreenAnim");
    // Alpha 0 keeps this full-screen red picture invisible as built.
    Picture(flash, {1, 0, 0, 0}, false);
    auto& anim = flash.gameObject().AddComponent<engine::Animator>();
    anim.runtimeAnimatorController = DamageScreenStates();
    hud.damageScreenAnim = &anim;

    ButtonEx& dayNight = Button(at, "dayNightButton", {1, 1}, {-40, -40}, {140, 140}, "昼夜");
    dayNight.onClick.AddPersistentListener(hud, &MainUI::OnClickDaynightButton);
    dayNight.gameObject().SetActive(false);  // until the settings ask for it
    hud.dayNightButton = &dayNight.gameObject();

    // Each button is named after its panel's class; the equipment panel's template has a name of its own.
    const struct {
        const char* button;
        const char* panel;
        const char* label;
    } opens[] = {{"PausePanel", "PausePanel", "暂停"},
                 {"BagPanel", BagPanel::kPanelName, "背包"},
                 {"EquipPanel", EquipPanel::kPanelName, "装备"}};
    // The buttons go down the right edge at y -200, -320 and -440; at a height of 100, the step of
    // 120 leaves a gap of 20.
    float y = -200;
    for (const auto& open : opens) {
        ButtonEx& button = Button(at, open.button, {1, 1}, {-40, y}, {140, 100}, open.label);
        // The listener captures its own string, since the loop's variables are gone by the time of
        // a click.
        const std::string panel = open.panel;
        button.onClick.AddPersistentListener(hud, [panel](MainUI& ui) { ui.ShowUIPanel(panel); });
        y -= 120;
    }
}

}  // namespace game
