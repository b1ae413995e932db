#include "game/actors/EnemyWorld.h"

#include "game/actors/PlayerActor.h"
#include "game/core/GM.h"

namespace game {

ActorBase* FindPlayer() {
    return GM::ins ? PlayerOf(*GM::ins) : nullptr;
}

ActorBase* PlayerOf(const GM& gm) {
    return gm.playerActor.Get();
}

DayNightState* FindDayNight(const engine::Scene& scene) {
    // Every enemy asks at each switch: the one state of the scene is remembered between questions.
    static engine::Handle<engine::Component> cached;
    if (engine::Component* c = cached.Get();
        c && &c->scene() == &scene && c->gameObject().activeInHierarchy())
        if (auto* state = dynamic_cast<DayNightState*>(c)) return state;
    DayNightState* found = DayNightState::In(scene);
    cached = dynamic_cast<engine::Component*>(found);
    return found;
}

bool IsDayIn(const engine::Scene& scene) {
    const DayNightState* state = FindDayNight(scene);
    return state ? state->IsDay() : true;
}

}  // namespace game
