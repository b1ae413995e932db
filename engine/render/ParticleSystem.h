#pragma once
// Particle effects as data: whether a system plays, and how often it was started. A system plays only
// while its object is active; deactivating it stops it.

#include "engine/scene/Scene.h"

namespace engine {

class ParticleSystem final : public Component {
public:
    ParticleSystem() = default;
    // A copy is not playing until it is played or activated with playOnAwake.

    bool playOnAwake = true;  // starts each time the system becomes active and enabled

    // With `withChildren`, the systems of the active children too. A system that is not active and
    // enabled does not start.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    // Starts so far, playing or not at the time.
    int playCount() const { return playCount_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartOne();

    RunTime<bool> playing_;
    RunTime<int> playCount_;
};

// The renderer of a particle system. `flip` mirrors the particles along each axis whose value is 1.
class ParticleSystemRenderer final : public Component {
public:
    Vector3 flip{};
};

}  // namespace engine
