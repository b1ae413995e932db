/*
 * Derives rectangles from anchors, pivot and size delta, and keeps the Transform's local x and y
 * in step with them. Sizes are not stored: each read climbs the parents again. The place exists
 * twice, as anchored_ and in the Transform, and written_ tells which side moved last. Setters that
 * change the rectangle first take over outside moves, then change the fields, then write the new
 * places of this object and its followers.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
float& At(Vector2& v, RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? v.x : v.y;
}

}  // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().Parent();
    if (!parent) return nullptr;
    SceneObject& object = parent->gameObject();
    if (auto* rt = object.GetComponent<RectTransform>()) return rt;
    // A canvas always has its rectangle, made when first needed.
    return object.GetComponent<Canvas>() ? &RectTransform::Of(object) : nullptr;
}

// Without a parent rectangle the size is zero, so the anchors add nothing and the rectangle is
// exactly sizeDelta.
Vector2 RectTransform::ParentSize() const {
    if (RectTransform* p = parentRect()) return p->size();
    return {};
}

UIRect RectTransform::ParentRect() const {
    if (RectTransform* p = parentRect()) return p->rect();
    return {};
}

UIRect RectTransform::rect() const {
    if (!transform().Parent()) {
        // A root canvas sizes itself from the screen before anyone reads it.
        if (auto* canvas = gameObject().GetComponent<Canvas>()) canvas->Refresh();
    }
    // With anchors 0 and 1 on a parent 800 wide and a sizeDelta of -20, the width is 780; a pivot
    // of 0.5 then puts the left edge at -390.
    const Vector2 size = Mul(anchorMax_ - anchorMin_, ParentSize()) + sizeDelta_;
    const Vector2 min = -Mul(pivot_, size);
    return {min.x, min.y, size.x, size.y};
}

// The result is in the parent's space, whose origin is the parent's pivot. For a parent 200 wide
// with a centred pivot, both anchors at 1 give x = -100 + 1 * 200 = 100.
Vector2 RectTransform::AnchorReference() const {
    const UIRect parent = ParentRect();
    const Vector2 fraction = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + Mul(fraction, parent.size());
}

// Until the first write the stored position wins and overwrites the Transform's x and y. After
// that, a difference from written_ means an outside move: with the reference at 20, a Transform
// moved from 30 to 50 turns anchored_ from 10 into 30.
void RectTransform::Reconcile() const {
    if (!hasWritten_) {
        WritePosition();
        return;
    }
    const Vector3 local = transform().localPosition();
    if (local.x == written_.x && local.y == written_.y) return;
    anchored_ = Vector2{local.x, local.y} - AnchorReference();
    written_ = {local.x, local.y};
}

void RectTransform::WritePosition() const {
    const Vector2 want = anchored_ + AnchorReference();
    Vector3 local = transform().localPosition();
    if (local.x != want.x || local.y != want.y) {
        local.x = want.x;
        local.y = want.y;
        transform().SetLocalPosition(local);
    }
    written_ = want;
    hasWritten_ = true;
}

// A child whose anchors coincide keeps its size, so places below it stay valid and the descent
// stops there.
template <class F>
void RectTransform::ForEachFollower(F&& f) const {
    for (Transform* child : transform().Children()) {
        if (!child->IsAlive()) continue;
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) {
            f(*rt);
            // A stretched child changes its size with this rectangle, so its own children move too.
            if (rt->anchorMin_.x != rt->anchorMax_.x || rt->anchorMin_.y != rt->anchorMax_.y)
                rt->ForEachFollower(f);
        }
    }
}

// Must run before any field is assigned: Reconcile measures an outside move against the anchor
// reference, which has to be the old one still. Otherwise the change of the rectangle would be
// mixed into anchored_.
void RectTransform::BeforeRectChange() const {
    // The layouts of the tree depend on the sizes of its rectangles.
    transform().TouchTree();
    Reconcile();
    ForEachFollower([](const RectTransform& rt) { rt.Reconcile(); });
}

void RectTransform::RectChanged() const {
    ForEachFollower([](const RectTransform& rt) { rt.WritePosition(); });
}

Vector2 RectTransform::anchoredPosition() const {
    Reconcile();
    return anchored_;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    BeforeRectChange();
    anchorMin_ = min;
    anchorMax_ = max;
    WritePosition();
    RectChanged();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    BeforeRectChange();
    pivot_ = v;
    WritePosition();
    RectChanged();
}

// Followers need no update, since their local places depend on this rectangle's size and pivot,
// not on its position.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Reconcile();
    anchored_ = v;
    WritePosition();
}

// The own place is not rewritten because the anchor reference does not depend on the own size;
// only followers move.
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    BeforeRectChange();
    sizeDelta_ = v;
    RectChanged();
}

// The size shrinks by the shift while the pivot moves by its remaining fraction, which holds the
// upper-right corner. With size 100, pivot 0.5 and anchored 0, moving the offset from -50 to -30
// gives size 80 and anchored 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 shift = v - offsetMin();
    BeforeRectChange();
    sizeDelta_ -= shift;
    anchored_ += Mul(shift, Vector2::One() - pivot_);
    WritePosition();
    RectChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 shift = v - offsetMax();
    BeforeRectChange();
    sizeDelta_ += shift;
    anchored_ += Mul(shift, pivot_);
    WritePosition();
    RectChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 delta = sizeDelta_;
    Vector2 span = anchorMax_ - anchorMin_;
    Vector2 parent = ParentSize();
    // On a parent 400 long with an anchor span of 0.5, a size of 150 needs a delta of 150 - 200 =
    // -50. With a nonzero span the size follows later changes of the parent.
    At(delta, axis) = size - At(parent, axis) * At(span, axis);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = edge == Edge::Left || edge == Edge::Right ? Axis::Horizontal : Axis::Vertical;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    BeforeRectChange();
    const float anchor = fromEnd ? 1.0f : 0.0f;
    At(anchorMin_, axis) = anchor;
    At(anchorMax_, axis) = anchor;
    At(sizeDelta_, axis) = size;
    Vector2 pivot = pivot_;
    // Inset 10, size 100 and pivot 0.5 give 60 from the left or bottom edge and -60 from the right
    // or top, where inwards is negative.
    At(anchored_, axis) = fromEnd ? -inset - size * (1 - At(pivot, axis)) : inset + size * At(pivot, axis);
    WritePosition();
    RectChanged();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // Places never touched since the components were made are written first.
    for (const RectTransform* rt = this; rt; rt = rt->parentRect()) rt->Reconcile();
    const UIRect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

// The order of the climb does not matter, as a reconcile reads the sizes and pivots of the
// parents, not their positions.
Vector3 RectTransform::WorldCenter() const {
    for (const RectTransform* rt = this; rt; rt = rt->parentRect()) rt->Reconcile();
    const Vector2 c = rect().center();
    return transform().TransformPoint({c.x, c.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
    for (const RectTransform* rt = this; rt; rt = rt->parentRect()) rt->Reconcile();
    const UIRect r = rect();
    // Testing in local space keeps the check right for rotated and scaled objects, where the world
    // corners no longer form an upright box.
    const Vector3 local = transform().InverseTransformPoint({point.x, point.y, 0});
    return r.Contains({local.x, local.y});
}

}  // namespace engine::ui
