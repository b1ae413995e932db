/*
 * Scrolls by moving the content's Transform in the world, while all measuring is done in the
 * view's own space. Bounds supplies both boxes, and the normalized position is worked out from
 * them on each read instead of being stored. A drag records its starting state in OnBeginDrag, and
 * each OnDrag places the content from that state, so rounding and clamping do not add up over the
 * drag.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// The upright box around the four corners as seen from `space`; content that is rotated against
// the view gets a box larger than itself.
UIRect BoxIn(const Transform& space, const RectTransform& rt) {
    const auto corners = rt.GetWorldCorners();
    Vector2 lo{}, hi{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vector3 p = space.InverseTransformPoint(corners[i]);
        const Vector2 q{p.x, p.y};
        // The first corner seeds the box; starting from zero would stretch it to the origin.
        lo = i == 0 ? q : Vector2{std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = i == 0 ? q : Vector2{std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float Along(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// When this returns false the two boxes are left untouched, so callers stop there. A true result
// also means that content and viewRect() can be dereferenced.
bool ScrollRect::Bounds(UIRect& contentBox, UIRect& viewBox) const {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return false;
    viewBox = view->rect();
    contentBox = BoxIn(view->transform(), *c);
    return true;
}

Vector2 ScrollRect::normalizedPosition() const {
    UIRect c, v;
    if (!Bounds(c, v)) return {};
    float out[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Along(c.size(), axis) - Along(v.size(), axis);
        // For a view from 0 to 100 and content from -50 to 250, 200 units are hidden and the
        // position is (0 + 50) / 200 = 0.25.
        if (hidden > 0) out[axis] = (Along(v.min(), axis) - Along(c.min(), axis)) / hidden;
    }
    return {out[0], out[1]};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetAxis(0, position.x);
    SetAxis(1, position.y);
}

void ScrollRect::SetAxis(int axis, float value) {
    UIRect c, v;
    // NaN is turned away here because clamp would let it through into the content's position.
    if (!Bounds(c, v) || std::isnan(value)) return;
    const float hidden = Along(c.size(), axis) - Along(v.size(), axis);
    if (hidden <= 0) return;
    value = std::clamp(value, 0.0f, 1.0f);
    // The distance from the present lower edge to the wanted one. With the view at 0 to 100 and
    // the content at -50 to 250, a value of 1 gives 0 - 200 + 50 = -150, which brings the upper
    // edges together.
    const float shift = Along(v.min(), axis) - value * hidden - Along(c.min(), axis);
    MoveContent(content->transform().position(), axis == 0 ? Vector2{shift, 0} : Vector2{0, shift});
}

void ScrollRect::MoveContent(Vector3 startWorld, Vector2 delta) {
    const Transform& view = viewRect()->transform();
    // Subtracting the view's transformed origin leaves a pure offset, turned and scaled like the
    // view but without its position.
    const Vector3 worldDelta = view.TransformPoint({delta.x, delta.y, 0}) - view.TransformPoint({});
    content->transform().SetPosition(startWorld + worldDelta);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    UIRect c, v;
    if (!isActiveAndEnabled() || !Bounds(c, v)) return;
    dragging_ = true;
    // From where the pointer went down, so the content follows it from the first pixel.
    const Vector2 from = data.pressPosition;
    const Vector3 local = viewRect()->transform().InverseTransformPoint({from.x, from.y, 0});
    dragStartLocal_ = {local.x, local.y};
    contentStartWorld_ = content->transform().position();
    contentStartBox_ = c;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    UIRect c, v;
    if (!dragging_ || !isActiveAndEnabled() || !Bounds(c, v)) return;
    const Vector3 local =
        viewRect()->transform().InverseTransformPoint({data.position.x, data.position.y, 0});
    float delta[2] = {local.x - dragStartLocal_.x, local.y - dragStartLocal_.y};
    const bool on[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        const float size = Along(contentStartBox_.size(), axis), view = Along(v.size(), axis);
        if (!on[axis] || size <= view) {
            delta[axis] = 0;
            continue;
        }
        // Held inside the view: the content's edges may not come into it.
        const float lo = Along(v.max(), axis) - (Along(contentStartBox_.min(), axis) + size);
        const float hi = Along(v.min(), axis) - Along(contentStartBox_.min(), axis);
        // For a view from 0 to 100 and content that started at -50 to 250, the shift stays within
        // -150 and 50. The size check above ensures lo is below hi, as clamp requires.
        delta[axis] = std::clamp(delta[axis], lo, hi);
    }
    const Vector2 before = normalizedPosition();
    MoveContent(contentStartWorld_, {delta[0], delta[1]});
    const Vector2 after = normalizedPosition();
    // Pulling further against an edge leaves the position as it was and raises nothing.
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

}  // namespace engine::ui
