/*
 * Sizes a rectangle to its preferred size one axis at a time, and remembers the fit modes last
 * seen so that a change can be noticed.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

void ContentSizeFitter::FitAxis(RectTransform::Axis axis) {
    if (Fit(axis) != FitMode::PreferredSize) return;
    RectTransform& rt = RectTransform::Of(gameObject());
    rt.SetSizeWithCurrentAnchors(axis, LayoutUtility::GetPreferredSize(rt, axis));
}

bool ContentSizeFitter::NoteLayoutInputs() {
    // The first call reports a change even when both modes still have their defaults.
    if (seen_ && seenHorizontal_ == horizontalFit && seenVertical_ == verticalFit) return false;
    seen_ = true;
    seenHorizontal_ = horizontalFit;
    seenVertical_ = verticalFit;
    return true;
}

void ContentSizeFitter::SetLayoutHorizontal() {
    FitAxis(RectTransform::Axis::Horizontal);
}

void ContentSizeFitter::SetLayoutVertical() {
    FitAxis(RectTransform::Axis::Vertical);
}

}  // namespace engine::ui
