/*
 * Moves one highlight from control to control by hanging it under the selected one and fitting its
 * size and corners. Set filters the requests and Place does the move, comparing the new panel with
 * the recorded one to choose between a glide and a jump. UnSelect parks the frame under the canvas
 * and forgets the control. Init ties visibility to device changes.
 */
#include "game/ui/UISelectFrame.h"

#include <algorithm>
#include <exception>

#include "engine/platform/Log.h"
#include "game/core/GM.h"
#include "game/ui/UIPanelBase.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

float UISelectFrame::CornerScale(float w, float h) {
    // 200 x 60 gives 0.43, raised to 1; 1200 x 300 gives 2.5; 1920 x 1080 gives 5, cut to 3.
    return std::clamp((w + h) / 2 / 300, 1.0f, 3.0f);
}

void UISelectFrame::Init() {
    uiManager = GM::ins ? GM::ins->uiManager : engine::Handle<UIManager>();
    if (!uiManager) uiManager = UIManager::instance();
    // Without this, a switch from gamepad to mouse would leave the frame visible until the next
    // placement.
    if (uiManager)
        uiManager->OnDeviceChanged.Add(*this, [this](UIManager::InputDeviceType) { RefreshVisibility(); });
    isInit = true;
}

void UISelectFrame::Start() {
    UIManager* manager = uiManager ? uiManager.Get() : UIManager::instance();
    // A clone has isInit false and is not the manager's selectFrame, so it goes; an initialised
    // frame stays.
    if (!isInit && (!manager || manager->selectFrame != this)) scene().Destroy(gameObject());
}

void UISelectFrame::RefreshVisibility() {
    if (engine::SceneObject* shown = render.Get())
        shown->SetActive(UIManager::currentInputDevice != UIManager::InputDeviceType::MouseOrTouch && target);
}

void UISelectFrame::Set(engine::ui::Selectable* obj, UIPanelBase* newPanel) {
    if (!obj || !newPanel || !newPanel->gameObject().activeInHierarchy() || currentObj == obj) return;
    try {
        // Place must see the previous panel, so the fields change after it. If it throws,
        // currentObj keeps its old value and the same control can be tried again.
        Place(*obj, *newPanel);
        panel = newPanel;
        currentObj = obj;
    } catch (const std::exception& e) {
        engine::Log::Info(e.what());
        engine::Log::Info("at UISelectFrame.Set (" + obj->gameObject().name() + ")");
    }
}

void UISelectFrame::Place(engine::ui::Selectable& obj, UIPanelBase& newPanel) {
    for (const auto& t : allTween) t->Kill(false);
    allTween.clear();
    engine::ui::RectTransform& own = trans ? *trans : engine::ui::RectTransform::Of(gameObject());
    engine::Transform& tr = transform();
    // Read before the frame changes parent, as the glide starts from these values.
    const Vector3 worldBefore = tr.position();
    const Vector2 sizeBefore = own.sizeDelta();

    engine::ui::RectTransform& rect = engine::ui::RectTransform::Of(obj.gameObject());
    target = &rect;
    tr.SetParent(&obj.transform(), true);
    const float w = rect.rect().width, h = rect.rect().height;
    tr.SetLocalScale({1, 1, 1});
    const float s = CornerScale(w, h);
    // Must follow the assignment of target, which decides visibility together with the device.
    RefreshVisibility();

    // After UnSelect the recorded panel is empty, so the next placement jumps.
    if (panel == &newPanel) {
        // A move within one panel glides from where the frame was.
        tr.SetPosition(worldBefore);
        auto move = engine::Tweens::To(
            *this, [&tr] { return tr.localPosition(); }, [&tr](Vector3 p) { tr.SetLocalPosition(p); },
            Vector3{}, kMoveTime);
        move->SetUpdate(true).SetEase(engine::Ease::OutBack);
        allTween.push_back(move);
        own.SetSizeDelta(sizeBefore);
        auto size = engine::Tweens::To(
            own, [&own] { return own.sizeDelta(); }, [&own](Vector2 v) { own.SetSizeDelta(v); },
            Vector2{w, h}, kMoveTime);
        size->SetUpdate(true);
        allTween.push_back(size);
        for (const auto& c : corner) {
            engine::Transform* piece = c.Get();
            if (!piece) continue;
            auto grow = engine::Tweens::To(
                *piece, [piece] { return piece->localScale(); },
                [piece](Vector3 v) { piece->SetLocalScale(v); }, Vector3{s, s, s}, kMoveTime);
            grow->SetUpdate(true);
            allTween.push_back(grow);
        }
        if (UIManager::currentInputDevice != UIManager::InputDeviceType::MouseOrTouch && GM::ins)
            GM::ins->usefulAssets.buttonSelect.Play();
        return;
    }
    tr.SetLocalPosition({});
    own.SetSizeDelta({w, h});
    for (const auto& c : corner)
        if (engine::Transform* piece = c.Get()) piece->SetLocalScale({s, s, s});
}

void UISelectFrame::UnSelect() {
    for (const auto& t : allTween) t->Kill(false);
    allTween.clear();
    UIManager* manager = uiManager ? uiManager.Get() : UIManager::instance();
    // Under the canvas it outlives the panel it sat on.
    if (manager && manager->canvas) transform().SetParent(&manager->canvas->transform(), true);
    // The empty target hides the frame in RefreshVisibility; the empty currentObj lets Set accept
    // the same control again.
    panel = nullptr;
    target = nullptr;
    currentObj = nullptr;
    RefreshVisibility();
}

}  // namespace game
