#pragma once
// DayNightActor: an actor with a day model and a night model (an enemy), as the world's day/night object
// switches between them. The actor implements it.

#include "engine/scene/Component.h"

namespace game {

class DayNightActor {
public:
    virtual ~DayNightActor() = default;
    // Makes `renderer` (the actor renderer on the model now shown; none when that model has none) the
    // actor's shown model, and re-applies the actor's facing to it.
    virtual void ShowModel(engine::Component* renderer) = 0;
};

}  // namespace game
