/*
 * Starts a state on the animator and then watches each frame for the moment to end. OnStart keeps
 * the animator it used, so OnUpdate follows that same one and ends the task if it disappears.
 */
#include "game/ai/PlayAnim.h"

#include "game/ai/TaskText.h"

namespace game {

void PlayAnim::DeclareParameters(engine::TaskParameters& p) {
    p.Add("layerIndex", layerIndex);
    p.Add("stateName", stateName);
    p.Add("transitTime", transitTime);
    p.Add("waitUntilFinish", waitUntilFinish);
}

std::string PlayAnim::DisplayName() const {
    return DisplayText(stateName);
}

void PlayAnim::OnStart() {
    anim = Anim();
    const std::string name = stateName.value();
    engine::Animator* a = anim.Get();
    if (name.empty() || !a) {
        EndAction();
        return;
    }
    played = false;
    const int layer = layerIndex.value();
    // Read before the fade begins, because the fade's share is measured against this state: 0.2
    // seconds over a length of 2 gives 0.1.
    stateInfo = a->GetCurrentAnimatorStateInfo(layer);
    if (transitTime > 0) {
        // A share of the state that was current; one without length takes none.
        const float duration = stateInfo.length > 0 ? transitTime / stateInfo.length : 0;
        a->CrossFade(name, duration, layer, 0);
    } else {
        a->Play(name);
    }
}

void PlayAnim::OnUpdate() {
    engine::Animator* a = anim.Get();
    if (!a) {
        EndAction();
        return;
    }
    stateInfo = a->GetCurrentAnimatorStateInfo(layerIndex.value());
    if (!waitUntilFinish) {
        if (elapsedTime() >= transitTime) EndAction();
        return;
    }
    // Until the state has been seen as current, another state means it has not begun; afterwards
    // it means it was left. A length of 3 at speed 2 needs 1.5 seconds.
    if (stateInfo.IsName(stateName.value())) {
        played = true;
        // A held animator (speed 0) never finishes the state.
        if (stateInfo.length <= 0 || (a->speed > 0 && elapsedTime() >= stateInfo.length / a->speed))
            EndAction();
    } else if (played) {
        EndAction();
    }
}

}  // namespace game
