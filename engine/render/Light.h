#pragma once
// Light data: what a renderer would read. The light's direction is its object's transform rotation
// (a directional light shines along the transform's forward).

#include "engine/scene/Scene.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Point;
    float intensity = 1;  // linear multiplier of colour; 0 is dark
    Color color = Color::White();
    float range = 10;  // world units; point and spot lights only
};

}  // namespace engine
