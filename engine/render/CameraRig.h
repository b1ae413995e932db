#pragma once
// Camera rig data: a virtual camera, the noise that shakes it and the impulses that kick it. Nothing
// is drawn headless; the gains and the impulse shake are what a renderer would read.

#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

// Perlin-style shake on a virtual camera. Gains of 0 mean no shake.
class CameraNoise : public Component {
public:
    float amplitudeGain = 0;  // multiplies the noise profile's amplitude
    float frequencyGain = 0;  // multiplies the noise profile's frequency
};

// One kick of the camera (CameraImpulseSource).
struct CameraImpulse {
    Vector3 position;
    Vector3 velocity;
    double startTime = 0;  // real seconds
    float duration = 0;    // real seconds
};

// A virtual camera. Its noise is a CameraNoise component on the same object (or none).
class CameraRig : public Component {
public:
    int priority = 10;
    float fieldOfView = 60;  // degrees, vertical
    CameraNoise* Noise() const { return GetComponent<CameraNoise>(); }

    void AddImpulse(const CameraImpulse& impulse);
    // The impulses' shake now: the sum of their velocities, each fading linearly from its full value
    // to nothing over its duration of real time.
    Vector3 ImpulseShake() const;

private:
    std::vector<CameraImpulse> impulses_;  // those that may still run
};

}  // namespace engine
