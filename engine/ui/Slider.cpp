/*
 * Turns presses, drags and left or right moves into a value between two ends. These inputs and
 * SetNormalizedValue go through Set, which limits the value, ignores no change and raises the
 * event if asked. Changing the range or the whole-number mode refits the stored value through
 * Clamp and raises nothing.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::Clamp(float v) const {
    // The ends may be given in either order, but std::clamp needs the lower one first.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) {
        v = std::round(v);
        // Rounding can step outside the range: with ends 0 and 2.6, the value 2.6 rounds to 3 and
        // is brought back to 2.
        if (v > hi) v = std::floor(hi);
        if (v < lo) v = std::ceil(lo);
    }
    return v;
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, a value of 7.5 gives -2.5
    // / -10 = 0.25.
    if (min_ == max_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
    // NaN would pass through the clamp and, being unequal to itself, count as a change each time.
    if (std::isnan(v)) return;
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    value_ = Clamp(value_);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    value_ = Clamp(value_);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    value_ = Clamp(value_);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    Set(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f), false);
}

float Slider::Step() const {
    // Ends of 0 and 50 give a step of 5.
    return whole_ ? 1.0f : (max_ - min_) * 0.1f;
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !IsActive() || !IsInteractable()) return;
    const UIRect r = rt->rect();
    if (r.width <= 0) return;
    const Vector3 local = transform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    // r.x is the left edge measured from the pivot: with an edge at -100 and a width of 200, a
    // local x of 50 gives 0.75.
    const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    Set(min_ + (max_ - min_) * t, true);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::OnMove(AxisEventData& data) {
    const bool left = data.moveDir == MoveDirection::Left, right = data.moveDir == MoveDirection::Right;
    // A neighbour in that direction takes the move; otherwise the value does. The event is used
    // even when the value is already at its end.
    if ((left || right) && IsActive() && IsInteractable() &&
        !(left ? FindSelectableOnLeft() : FindSelectableOnRight())) {
        data.Use();
        Set(value_ + (left ? -Step() : Step()), true);
        return;
    }
    Selectable::OnMove(data);
}

// Returning nullptr in the other modes is what makes OnMove change the value.
Selectable* Slider::FindSelectableOnLeft() const {
    // Left and right belong to the value unless explicit links say otherwise.
    return navigation.mode == Navigation::Mode::Explicit ? navigation.selectOnLeft.Get() : nullptr;
}

Selectable* Slider::FindSelectableOnRight() const {
    return navigation.mode == Navigation::Mode::Explicit ? navigation.selectOnRight.Get() : nullptr;
}

}  // namespace engine::ui
