/*
 * Lets the base fitter size the rectangle to its content, then cuts it back to the maximum on each
 * limited axis that exceeds it.
 */
#include "game/ui/ContentSizeFitterWithLimit.h"

namespace game {

void ContentSizeFitterWithLimit::Rebuild() {
    // RefreshSize does nothing without the rectangle, so it is looked up before the layout calls.
    if (!rect) rect = GetComponent<engine::ui::RectTransform>();
    SetLayoutHorizontal();
    SetLayoutVertical();
}

bool ContentSizeFitterWithLimit::NoteLayoutInputs() {
    const bool fits = ContentSizeFitter::NoteLayoutInputs();
    const Limits now{limitWidth, limitHeight, maxWidth, maxHeight};
    // Limits are compared with those last seen, so a field written without its setter still asks
    // for a layout.
    if (fits || !(now == seenLimits_)) {
        seenLimits_ = now;
        return true;
    }
    return false;
}

void ContentSizeFitterWithLimit::SetLayoutHorizontal() {
    ContentSizeFitter::SetLayoutHorizontal();
    RefreshSize();
}

void ContentSizeFitterWithLimit::SetLayoutVertical() {
    ContentSizeFitter::SetLayoutVertical();
    RefreshSize();
}

void ContentSizeFitterWithLimit::RefreshSize() {
    engine::ui::RectTransform* r = rect.Get();
    if (!r) return;
    if (limitWidth && r->rect().width > maxWidth) RefreshWidth();
    if (limitHeight && r->rect().height > maxHeight) RefreshHeight();
}

void ContentSizeFitterWithLimit::RefreshWidth() {
    // The size delta is measured against the anchors, so the width becomes maxWidth exactly only
    // while both horizontal anchors coincide.
    if (engine::ui::RectTransform* r = rect.Get()) r->SetSizeDelta({maxWidth, r->sizeDelta().y});
}

void ContentSizeFitterWithLimit::RefreshHeight() {
    if (engine::ui::RectTransform* r = rect.Get()) r->SetSizeDelta({r->sizeDelta().x, maxHeight});
}

}  // namespace game
