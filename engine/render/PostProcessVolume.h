#pragma once
// A post-processing volume: a named look blended into the picture by its weight. Headless, the
// weight is what a renderer would read.

#include <cmath>
#include <string>

#include "engine/scene/Scene.h"

namespace engine {

class PostProcessVolume : public Component {
public:
    std::string profile;   // the look's name, for the renderer and the log
    bool isGlobal = true;  // applies everywhere, not only inside a collider

    // 0 (no effect) to 1 (full effect).
    float weight() const { return weight_; }
    // Values outside 0..1 are clamped; NaN reads as 0.
    void SetWeight(float weight) { weight_ = std::isnan(weight) ? 0.0f : math::Clamp01(weight); }

private:
    float weight_ = 1;
};

}  // namespace engine
