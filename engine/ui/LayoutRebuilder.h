#pragma once
// Applying layouts. A pass goes over a subtree twice, first for widths and then for heights (a text's
// height depends on its width); on each object it runs the size fitters, then the layout group, then
// goes on to the children. Inactive objects are skipped.
//
// The preferred size of an object on an axis is its layout group's, else its text's, else its
// rectangle's current size. An object whose size fitter fits that axis counts with its preferred size
// in its parent's layout, whatever its current size.

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace LayoutUtility {
float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis);
// The size the object's own fitter gives it on `axis`, or its current size when none fits that axis.
float GetLayoutSize(const RectTransform& rect, RectTransform::Axis axis);
inline float GetPreferredWidth(const RectTransform& rect) {
    return GetPreferredSize(rect, RectTransform::Axis::Horizontal);
}
inline float GetPreferredHeight(const RectTransform& rect) {
    return GetPreferredSize(rect, RectTransform::Axis::Vertical);
}
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Applies every layout of the subtree at `root` now, placing every child of every group anew.
void ForceRebuildLayoutImmediate(RectTransform& root);
// Applies the layouts of the subtree whose inputs changed (the frame step's pass).
void Rebuild(RectTransform& root);
}  // namespace LayoutRebuilder

}  // namespace engine::ui
