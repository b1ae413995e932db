#pragma once
// Slider: a value between minValue and maxValue (whole numbers when asked), moved left to right. A
// press or a drag on the slider's rectangle sets the value at the pointer; left and right moves of
// the selection step it (by 1 for whole numbers, else by a tenth of the range), unless the navigation
// is explicit and has a link that way. Those raise onValueChanged; setting the value, the bounds or
// wholeNumbers from code never does.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Slider : public Selectable, public DragHandler {
public:
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    // 0..1 between the bounds (0 when they are equal).
    float normalizedValue() const;
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);
    // Clamped into the bounds and rounded for whole numbers; a value that is not a number is refused.
    void SetValue(float v) { Set(v, false); }
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnMove(AxisEventData& data) override;
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screenPoint);
    float Step() const;

    float min_ = 0, max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace engine::ui
