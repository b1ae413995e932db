/*
 * Builds the touch controls: a stick at the lower left and three buttons at the lower right, each
 * button bound to a gamepad control by its path. The panel keeps handles to its canvas, the dash
 * cool-down image and the interact button; the stick and the other buttons work through their own
 * components.
 */
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/InputPanel.h"
#include "game/screens/JoyRenderer.h"
#include "game/screens/OnScreenControls.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/WidgetLayout.h"

namespace game {

using namespace screenwidgets;
using engine::Vector2;

namespace {

// The position counts from the parent's lower right corner, so x is negative to move inwards. The
// picture takes raycasts, which lets the button receive touches.
OnScreenButton& TouchButton(engine::Transform& parent, std::string name, Vector2 position, float size,
                            std::string control) {
    RectTransform& rect = widgets::Pinned(parent, std::move(name), {1, 0}, position, {size, size});
    Picture(rect, {1, 1, 1, 0.35f}, true);
    auto& button = rect.gameObject().AddComponent<OnScreenButton>();
    button.controlPath = std::move(control);
    return button;
}

}  // namespace

InputPanel& BuildInputPanel(engine::Transform& canvas) {
    RectTransform& root = Stretched(canvas, "InputPanel");
    auto& panel = root.gameObject().AddComponent<InputPanel>();
    panel.canvas = &root.gameObject().AddComponent<engine::ui::Canvas>();
    engine::Transform& at = root.transform();

    RectTransform& stick = widgets::Pinned(at, "Joystick", {0, 0}, {280, 280}, {320, 320});
    // Centred on its place, so the knob's rest place is its local origin.
    stick.SetPivot({0.5f, 0.5f});
    // Placed again now that the pivot is the centre: the middle of the stick stands 280 from both
    // edges, so its 320 units run from 120 to 440.
    stick.SetAnchoredPosition({280, 280});
    Picture(stick, {1, 1, 1, 0.15f}, false);
    // The knob takes the touches and moves; the graphic beside it shows where it is.
    RectTransform& knob = Stretched(stick.transform(), "joyTrans");
    // Fully transparent, yet it takes raycasts; being stretched, it makes the whole stick area
    // respond to touch.
    Picture(knob, {1, 1, 1, 0}, true);
    knob.gameObject().AddComponent<OnScreenStick>().movementRange = 100;
    RectTransform& graphic = widgets::Pinned(stick.transform(), "JoyRenderer", {0.5f, 0.5f}, {}, {140, 140});
    Picture(graphic, {1, 1, 1, 0.6f}, false);
    graphic.gameObject().AddComponent<JoyRenderer>().joyTrans = &knob.transform();

    TouchButton(at, "attackButton", {-120, 120}, 200, "gamepad/buttonWest");
    OnScreenButton& rush = TouchButton(at, "rushButton", {-360, 100}, 150, "gamepad/buttonSouth");
    RectTransform& cooldown = Stretched(rush.transform(), "rushCd");
    // The overlay covers the whole dash button, so it must not take raycasts or it would catch the
    // button's touches.
    Image& cd = Picture(cooldown, {0, 0, 0, 0.6f}, false);
    cd.type = Image::Type::Filled;
    // An empty fill draws nothing, so the button starts without a cool-down showing.
    cd.SetFillAmount(0);
    panel.rushCd = &cd;
    OnScreenButton& interact = TouchButton(at, "interactiveButton", {-140, 380}, 150, "gamepad/buttonEast");
    interact.gameObject().SetActive(false);  // shown while something is in reach
    panel.interactiveButton = &interact.gameObject();
    return panel;
}

}  // namespace game
