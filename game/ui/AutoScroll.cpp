/*
 * Each frame Update checks that the owning panel is the current one and at rest, then hands a
 * newly selected descendant to BringIntoView, which moves the scroll content vertically. Start has
 * to run first, because it finds the panel and the scroll rectangle. lastSelectObject limits the
 * move to once per selection, so a list scrolled elsewhere afterwards is not pulled back.
 */
#include "game/ui/AutoScroll.h"

#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"
#include "game/ui/UIPanelBase.h"

namespace game {

void AutoScroll::Start() {
    if (!uiPanelBase) uiPanelBase = GetComponentInParent<UIPanelBase>(true);
    if (!uiPanelBase) engine::Log::Error("未找到UIPanelBase面板！！！");
    if (!scrollRect) scrollRect = GetComponent<engine::ui::ScrollRect>();
    haveInit = true;
}

void AutoScroll::Update() {
    if (!haveInit || !uiPanelBase) return;
    UIManager* manager = GM::ins && GM::ins->uiManager ? GM::ins->uiManager.Get() : UIManager::instance();
    if (!manager || manager->currentSelectablePanel != uiPanelBase) return;
    if (uiPanelBase->isAniming) {
        // Forgets the handled entry, so the same selection is brought into view again once the
        // animation ends.
        lastSelectObject = nullptr;
        return;
    }
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected || lastSelectObject == selected) return;
    // A selection outside leaves lastSelectObject alone, so coming straight back to the same entry
    // does not scroll again.
    if (!Expand::IsChildObject(&transform(), &selected->transform())) return;
    BringIntoView(*selected);
    lastSelectObject = selected;
}

void AutoScroll::BringIntoView(const engine::SceneObject& entry) {
    engine::ui::ScrollRect* scroll = scrollRect.Get();
    if (!scroll || !scroll->content) return;
    scroll->vertical = true;
    scroll->horizontal = false;
    engine::ui::RectTransform* view = scroll->GetComponent<engine::ui::RectTransform>();
    if (!view) return;
    viewportWorldCorners = view->GetWorldCorners();
    viewportBottomY = viewportWorldCorners[0].y;
    viewportUpY = viewportWorldCorners[1].y;
    const auto* rect = entry.GetComponent<engine::ui::RectTransform>();
    const float c = entry.transform().position().y;
    const float h = rect ? rect->rect().height / 2 : 0;
    // With a view from 100 to 500 and spacing 10, an entry centred at 90 with half height 30
    // starts at 60 and gives 100 - 60 + 10 = 50; one centred at 490 ends at 520 and gives -20. The
    // bottom edge is tested first, so it decides for an entry that overflows both.
    float shift = 0;
    if (c - h < viewportBottomY)
        shift = viewportBottomY - (c - h) + spacing;
    else if (c + h > viewportUpY)
        shift = viewportUpY - (c + h);
    if (shift == 0) return;
    engine::Transform& content = scroll->content->transform();
    engine::Vector3 p = content.localPosition();
    p.y += shift;
    content.SetLocalPosition(p);
}

}  // namespace game
