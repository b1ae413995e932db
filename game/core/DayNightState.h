#pragma once
// DayNightState: the world's day/night state as the lower subsystems see it. The world's SceneSetup
// (GM::sceneSetup) implements it; a scene holds one.

#include "engine/scene/Scene.h"
#include "game/core/MultiBool.h"

namespace game {

class DayNightState {
public:
    virtual ~DayNightState() = default;
    virtual bool IsDay() const = 0;
    // Raised once per switch, a third of the way through it, and once on the first frame for the
    // scene's start state; listeners read IsDay.
    virtual VoidNullFunction& DayChangeEvent() = 0;

    // The state of `scene`: its first active component that implements it; none without one.
    static DayNightState* In(const engine::Scene& scene) { return scene.FindObjectOfType<DayNightState>(); }
};

}  // namespace game
