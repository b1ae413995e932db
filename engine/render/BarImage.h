#pragma once
// A bar shown in the world over an object (a health bar): an image filled to a share of its length.

#include <cmath>

#include "engine/scene/Scene.h"

namespace engine {

class BarImage final : public Component {
public:
    // 0 (empty) to 1 (full).
    float fillAmount() const { return fill_; }
    // Values outside 0..1 are clamped; NaN reads as 0.
    void SetFillAmount(float fill) { fill_ = std::isnan(fill) ? 0.0f : math::Clamp01(fill); }

private:
    float fill_ = 1;
};

}  // namespace engine
