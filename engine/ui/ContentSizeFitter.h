#pragma once
// ContentSizeFitter: gives its object's rectangle its preferred size (LayoutRebuilder.h) on the axes
// set to PreferredSize, keeping the anchors; the size grows and shrinks around the pivot.

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    FitMode Fit(RectTransform::Axis axis) const {
        return axis == RectTransform::Axis::Horizontal ? horizontalFit : verticalFit;
    }
    // The layout passes, one per axis.
    virtual void SetLayoutHorizontal();
    virtual void SetLayoutVertical();
    // Whether the fit modes changed since the last call (the canvases' frame step asks).
    virtual bool NoteLayoutInputs();

protected:
    void FitAxis(RectTransform::Axis axis);

private:
    FitMode seenHorizontal_ = FitMode::Unconstrained;
    FitMode seenVertical_ = FitMode::Unconstrained;
    bool seen_ = false;
};

}  // namespace engine::ui
