/*
 * Builds the in-game screen in code: the HUD, the touch controls and the full-screen fade.
 * BuildMainScreen is the entry point; it registers the HUD builder as a panel template, while the
 * controls and the fade are created at once and handed to the game manager. The small helpers
 * above create a rect, add its graphic and component, and return a reference, which the builders
 * store in the panel's fields. Components that listeners bind to are added before the buttons that
 * call them.
 */
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GM.h"
#include "game/screens/BagPanel.h"
#include "game/screens/EquipPanel.h"
#include "game/screens/FadeInPanel.h"
#include "game/screens/InputPanel.h"
#include "game/screens/JoyRenderer.h"
#include "game/screens/MainScreen.h"
#include "game/screens/MainUI.h"
#include "game/screens/OnScreenControls.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetLayout.h"

namespace game {

namespace {

using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;

// Length of the hit flash clip that DamageScreenStates registers.
constexpr float kDamageScreenTime = 0.4f;  // seconds

// Anchors in the parent's opposite corners with a zero size delta make the rect exactly as large
// as its parent, and it follows when the parent is resized.
RectTransform& Stretch(RectTransform& rect) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return rect;
}

// The anchor and the empty position and size given to Pinned are placeholders; Stretch overwrites
// them.
RectTransform& Stretched(engine::Transform& parent, std::string name) {
    return Stretch(widgets::Pinned(parent, std::move(name), {0.5f, 0.5f}, {}, {}));
}

// Pass false for takesTouches on decoration, or it would catch presses meant for the widget it
// covers.
Image& Picture(RectTransform& rect, engine::Color color, bool takesTouches) {
    auto& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

// The label spans the whole button but ignores raycasts, so presses land on the face, which is
// also the graphic the button tints.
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

// Anchored to the bottom right corner, so positions have a negative x and a positive y. The
// control path names the gamepad button that a touch stands in for.
OnScreenButton& TouchButton(engine::Transform& parent, std::string name, Vector2 position, float size,
                            std::string control) {
    RectTransform& rect = widgets::Pinned(parent, std::move(name), {1, 0}, position, {size, size});
    Picture(rect, {1, 1, 1, 0.35f}, true);
    auto& button = rect.gameObject().AddComponent<OnScreenButton>();
    button.controlPath = std::move(control);
    return button;
}

// The flash: idle until a hit plays "DamageScreen" from its start.
std::shared_ptr<engine::AnimatorController> DamageScreenStates() {
    auto states = std::make_shared<engine::AnimatorController>();
    states->name = "DamageScreen";
    states->animationClips = {{"Idle", 1, true}, {MainUI::kDamageScreenState, kDamageScreenTime}};
    return states;
}

// The screen's own canvas: the top-most canvas above `canvas`, or `canvas` itself.
engine::Transform& ScreenCanvas(engine::Transform& canvas) {
    // The walk goes on to the root and keeps the last canvas it meets. With canvas A above B above
    // the given C, top becomes B and then A.
    engine::Transform* top = &canvas;
    for (engine::Transform* up = canvas.Parent(); up; up = up->Parent())
        if (up->gameObject().GetComponent<engine::ui::Canvas>()) top = up;
    return *top;
}

}  // namespace

// Runs as a panel template on the root it is given. The MainUI component comes first because the
// button listeners below bind to it.
void BuildMainUI(engine::SceneObject& root) {
    Stretch(RectTransform::Of(root));
    auto& hud = root.AddComponent<MainUI>();
    engine::Transform& at = root.transform();

    RectTransform& frame = widgets::Pinned(at, "hpBarParent", {0, 1}, {40, -40}, {300, 36});
    Picture(frame, {0, 0, 0, 0.6f}, false);
    Image& fill = Picture(Stretched(frame.transform(), "hpBar"), {0.85f, 0.15f, 0.2f, 1}, false);
    // A filled image can be cut to a fraction, so the bar shortens without resizing its rect.
    fill.type = Image::Type::Filled;
    hud.hpBarParent = &frame;
    hud.hpBar = &fill;

    RectTransform& flash = Stretched(at, "damageScreenAnim");
    // Red with zero alpha, so nothing shows before the flash plays, and it lets touches through to
    // the HUD beneath.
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
    // Buttons are 100 high and 120 apart, which leaves gaps of 20: they sit at y -200, -320 and
    // -440.
    float y = -200;
    for (const auto& open : opens) {
        ButtonEx& button = Button(at, open.button, {1, 1}, {-40, y}, {140, 100}, open.label);
        // The listener captures its own copy of the name, because it runs long after this function
        // and its table are gone.
        const std::string panel = open.panel;
        button.onClick.AddPersistentListener(hud, [panel](MainUI& ui) { ui.ShowUIPanel(panel); });
        y -= 120;
    }
}

// Must get a canvas to sit under; it adds a further canvas of its own to the root and stores it in
// the panel.
InputPanel& BuildInputPanel(engine::Transform& canvas) {
    RectTransform& root = Stretched(canvas, "InputPanel");
    auto& panel = root.gameObject().AddComponent<InputPanel>();
    panel.canvas = &root.gameObject().AddComponent<engine::ui::Canvas>();
    engine::Transform& at = root.transform();

    RectTransform& stick = widgets::Pinned(at, "Joystick", {0, 0}, {280, 280}, {320, 320});
    // Centred on its place, so the knob's rest place is its local origin.
    stick.SetPivot({0.5f, 0.5f});
    // Written again after the pivot change so that the centre lands on 280, 280. With a side of
    // 320 the stick then covers 120 to 440 on both axes.
    stick.SetAnchoredPosition({280, 280});
    Picture(stick, {1, 1, 1, 0.15f}, false);
    // The knob takes the touches and moves; the graphic beside it shows where it is.
    RectTransform& knob = Stretched(stick.transform(), "joyTrans");
    // Invisible at zero alpha yet still a raycast target, so a touch anywhere on the stick area
    // reaches OnScreenStick.
    Picture(knob, {1, 1, 1, 0}, true);
    knob.gameObject().AddComponent<OnScreenStick>().movementRange = 100;
    RectTransform& graphic = widgets::Pinned(stick.transform(), "JoyRenderer", {0.5f, 0.5f}, {}, {140, 140});
    Picture(graphic, {1, 1, 1, 0.6f}, false);
    graphic.gameObject().AddComponent<JoyRenderer>().joyTrans = &knob.transform();

    TouchButton(at, "attackButton", {-120, 120}, 200, "gamepad/buttonWest");
    OnScreenButton& rush = TouchButton(at, "rushButton", {-360, 100}, 150, "gamepad/buttonSouth");
    RectTransform& cooldown = Stretched(rush.transform(), "rushCd");
    // Laid over the rush button without taking touches, so the button works beneath it. The fill
    // amount of 0 means no cooldown is shown at the start.
    Image& cd = Picture(cooldown, {0, 0, 0, 0.6f}, false);
    cd.type = Image::Type::Filled;
    cd.SetFillAmount(0);
    panel.rushCd = &cd;
    OnScreenButton& interact = TouchButton(at, "interactiveButton", {-140, 380}, 150, "gamepad/buttonEast");
    interact.gameObject().SetActive(false);  // shown while something is in reach
    panel.interactiveButton = &interact.gameObject();
    return panel;
}

FadeInPanel& BuildFadeInPanel(engine::Transform& canvas) {
    RectTransform& root = Stretched(canvas, "FadeInPanel");
    // Built asleep, so the panel subscribes to its transition once both are in place.
    root.gameObject().SetActive(false);
    auto& transition = root.gameObject().AddComponent<ScreenTransition>();
    RectTransform& cover = Stretched(root.transform(), "cover");
    // Takes touches, so an active cover also blocks input to what lies under it. It starts
    // transparent and inactive.
    transition.cover = &Picture(cover, {0, 0, 0, 0}, true);
    cover.gameObject().SetActive(false);
    auto& fade = root.gameObject().AddComponent<FadeInPanel>();
    fade.screenTransition = &transition;
    root.gameObject().SetActive(true);
    return fade;
}

// The template is registered before the canvas check, so the HUD can still be opened when the main
// canvas is absent and only the controls and the fade are skipped.
void BuildMainScreen(GM& gm) {
    UIManager::RegisterPanelTemplate("MainUI", BuildMainUI);
    engine::ui::Canvas* main = gm.mainCanvas.Get();
    if (!main) {
        engine::Log::Error("the main screen needs the main canvas: no on-screen controls or fade");
        return;
    }
    gm.inputPanel = &BuildInputPanel(main->transform());
    // Placed under the outermost canvas instead of the main one, so the fade can cover everything
    // that canvas holds.
    gm.fadeInPanel = &BuildFadeInPanel(ScreenCanvas(main->transform()));
}

}  // namespace game
