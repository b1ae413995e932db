#pragma once
// A source of camera impulses: short kicks that shake every active camera rig of its scene. Each
// impulse is recorded here and handed to the rigs, which fade it out over its duration of real time
// (so a shake runs on while the game is paused or in a hit-stop).

#include "engine/render/CameraRig.h"
#include "engine/scene/Scene.h"

namespace engine {

class CameraImpulseSource final : public Component {
public:
    float impulseDuration = 0.2f;  // real seconds over which each impulse fades to nothing

    // An impulse at the source's position.
    void GenerateImpulse(Vector3 velocity);
    void GenerateImpulseAt(Vector3 position, Vector3 velocity);

    int impulseCount() const { return count_; }
    // The latest impulse; a zero impulse before the first.
    const CameraImpulse& lastImpulse() const { return last_; }

private:
    int count_ = 0;
    CameraImpulse last_;
};

}  // namespace engine
