#pragma once
// Camera rig data: a virtual camera and the noise that shakes it. Nothing is drawn headless; the
// gains are what a renderer would read.

#include "engine/scene/Scene.h"

namespace engine {

// Perlin-style shake on a virtual camera. Gains of 0 mean no shake.
class CameraNoise : public Component {
public:
    float amplitudeGain = 0;  // multiplies the noise profile's amplitude
    float frequencyGain = 0;  // multiplies the noise profile's frequency
};

// A virtual camera. Its noise is a CameraNoise component on the same object (or none).
class CameraRig : public Component {
public:
    int priority = 10;
    CameraNoise* Noise() const { return GetComponent<CameraNoise>(); }
};

}  // namespace engine
