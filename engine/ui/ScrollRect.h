#pragma once
// ScrollRect: a view (viewport, or its own rectangle when none is set) onto a content rectangle that
// is larger. normalizedPosition is 0 when the content's lower-left corner meets the view's, 1 when its
// upper-right corner does (per axis; an axis on which the content fits reads 0 and does not move).
// Dragging moves the content on the axes that are on (horizontal, vertical), held inside the view,
// and raises onValueChanged; setting the position from code raises nothing.

#include "engine/scene/Handle.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    UIEvent<Vector2> onValueChanged;

    RectTransform* viewRect() const;
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
    void SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    // The content's and the view's rectangles in the view's own space; false without both.
    bool Bounds(UIRect& contentBox, UIRect& viewBox) const;
    void SetAxis(int axis, float value);
    // Moves the content by `delta` of the view's own space.
    void MoveContent(Vector3 startWorld, Vector2 delta);

    bool dragging_ = false;
    Vector2 dragStartLocal_;
    Vector3 contentStartWorld_;
    UIRect contentStartBox_;
};

}  // namespace engine::ui
