/*
 * Switches the interface between two fits by writing the canvas root's offsets and scale, the
 * masks' state and the camera rigs' field of view. Init runs Refresh once and, if that took the
 * narrow branch, listens to GM's state changes. Each change then starts a colour fade on the masks
 * and runs Refresh again. Refresh picks its branch anew from the screen and the game state and
 * resets the root before fitting it, so it can be called repeatedly.
 */
#include "game/ui/CanvasFixer.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/render/CameraRig.h"
#include "engine/tween/Tween.h"
#include "game/core/GM.h"

namespace game {

namespace {

// A mask held to the top or the bottom edge of its parent (both its vertical anchors there) covers the
// band between that edge and the centred 16:9 area, exactly; masks anchored otherwise are left as
// they are.
void FitMaskToBand(engine::ui::Image& mask) {
    auto* rect = mask.gameObject().GetComponent<engine::ui::RectTransform>();
    const engine::ui::RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (!parent) return;
    const float low = rect->anchorMin().y, high = rect->anchorMax().y;
    if (low != high || (low != 0 && low != 1)) return;
    const engine::Vector2 screen = parent->size();
    // In a parent of 1600 by 1200 the 16:9 area is 900 tall, so each band is (1200 - 900) / 2 =
    // 150. A parent wider than 16:9 gives a negative value, which is held at 0.
    const float band = std::max(0.0f, (screen.y - screen.x * 9 / 16) / 2);
    rect->SetInsetAndSizeFromParentEdge(
        low == 1 ? engine::ui::RectTransform::Edge::Top : engine::ui::RectTransform::Edge::Bottom, 0, band);
}

}  // namespace

void CanvasFixer::Init() {
    Refresh();
    // Refresh has to run first: it sets isEnable, which decides here whether to subscribe.
    if (isEnable && GM::ins) GM::ins->OnGameStateChange.Add(this, &CanvasFixer::OnGameStateChange);
}

void CanvasFixer::SetFieldOfView(float degrees) {
    for (engine::CameraRig* rig : scene().FindObjectsOfType<engine::CameraRig>(true))
        rig->fieldOfView = degrees;
}

void CanvasFixer::Refresh() {
    const float aspect =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    const bool gaming = GM::ins && GM::ins->currentGameState == GameState::Gaming;
    engine::ui::RectTransform* root = canvasRoot.Get();
    if (aspect < maxRate && !gaming) {
        isEnable = true;
        for (const auto& mask : masks)
            if (engine::ui::Image* image = mask.Get()) {
                image->gameObject().SetActive(true);
                image->color = {0, 0, 0, 1};
                FitMaskToBand(*image);
            }
        if (root) {
            root->SetOffsetMin({});
            root->SetOffsetMax({});
            root->transform().SetLocalScale({1, 1, 1});
            // Measured after the offsets are cleared, because an earlier narrow fit leaves the
            // root wider than its parent.
            const float w = root->rect().width, h = root->rect().height;
            // A root stretched over its parent is widened to 16:9 at full height, then scaled down
            // to fit. At 1440 by 1080, d is 1440 - 1920 = -480, each side moves out by 240, the
            // width becomes 1920 and the scale is 1440 / 1920 * 1.01 = 0.7575.
            const float d = w - h * 16 / 9;
            root->SetOffsetMax({-d / 2, 0});
            root->SetOffsetMin({d / 2, 0});
            const float scale = w / root->rect().width * kRootScale;
            root->transform().SetLocalScale({scale, scale, scale});
        }
        SetFieldOfView(FieldOfViewFor(aspect));
        return;
    }
    if (root) {
        root->SetOffsetMin({});
        root->SetOffsetMax({});
        root->transform().SetLocalScale({kRootScale, kRootScale, kRootScale});
    }
    for (const auto& mask : masks)
        if (engine::ui::Image* image = mask.Get()) image->gameObject().SetActive(false);
    SetFieldOfView(kWideFieldOfView);
}

void CanvasFixer::OnGameStateChange() {
    const bool gaming = GM::ins && GM::ins->currentGameState == GameState::Gaming;
    const engine::Color end{0, 0, 0, gaming ? 0.0f : 1.0f};
    for (const auto& mask : masks) {
        engine::ui::Image* image = mask.Get();
        if (!image) continue;
        auto fade = engine::Tweens::To(
            *image, [image] { return image->color; }, [image](engine::Color c) { image->color = c; }, end,
            kMaskFadeTime);
        fade->SetUpdate(true);
    }
    // Decides what shows at once (the masks' activity and the root's place), whatever the tweens do.
    Refresh();
}

}  // namespace game
