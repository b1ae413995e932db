#pragma once
// DayNightObjForEnemy: the enemy's day/night object. Besides the fade, at every change it points the
// enemy's actor at the renderer of the model now shown (at once, while the old model may still fade
// out) and re-applies the enemy's facing to it. An enemy that the enemy manager never registered (its
// object was inactive at start-up, so its actor was never initialised) keeps its model as it is, with
// an error.

#include "engine/scene/Scene.h"
#include "game/world/DayNightObj.h"

namespace game {

class DayNightObjForEnemy : public DayNightObj {
public:
    engine::Handle<engine::Component> actor;  // (editor) the enemy's actor on this object; a DayNightActor
    engine::Handle<engine::Component> dayRenderer;    // (editor) the actor renderer on the day model
    engine::Handle<engine::Component> nightRenderer;  // (editor) the actor renderer on the night model

    void OnChangeDone() override;

private:
    bool reported_ = false;  // the error of an unregistered enemy is given once
};

}  // namespace game
