#pragma once
// MoveSkyAttack: the sky attack. A routine hosted on the game manager, on scaled time: the wind-up
// ("AttackReady2" for its clip's length), then "Idle" with the effect `efx` shown while the enemy
// rises by `flyHeight` at `flySpeed`; the landing marker `upDownAttack` appears and follows the player
// for `followTime` while its "Bg/Range" child grows to full size and the enemy hovers over the player;
// then the enemy drops onto the marker in `downTime`, the marker's attack area swings once, its impulse
// source shakes the camera and marker and effect hide; "AttackReady2" again, and the task ends. A
// flySpeed or downTime of 0 makes that move at once.
//
// The task finds its parts when the tree first initialises it, whether the marker is shown or not (an
// enemy's day and night trees may share one marker), and hides the marker. A new start ends the routine of
// the last one; interrupting the task does not, so the routine plays on and its end then changes nothing. A
// routine whose enemy has died or been deactivated ends where it is, without the slam, and hides the marker
// and the effect.

#include <string>

#include "engine/ai/TreeParameter.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/time/Routine.h"
#include "game/actors/AttackObject.h"
#include "game/ai/EnemyTaskBase.h"

namespace game {

class MoveSkyAttack : public EnemyTaskBase {
public:
    static constexpr const char* kWindUpState = "AttackReady2";
    static constexpr const char* kHoverState = "Idle";
    static constexpr float kLanded = 0.05f;  // above the marker, the drop ends

    engine::TreeParameter<engine::Transform*> upDownAttack;  // the landing marker
    engine::TreeParameter<engine::Transform*> efx;           // shown during the skill
    float flySpeed = 10;
    float followTime = 3;
    float downTime = 0.5f;

    void DeclareParameters(engine::TaskParameters& p) override;

protected:
    std::string OnInit() override;
    void OnStart() override;

private:
    static engine::Routine SkyAttack(engine::Handle<MoveSkyAttack> self);
    // The task, while it and its enemy go on; otherwise none, after hiding the marker and the effect
    // and ending the task when it still runs.
    static MoveSkyAttack* Going(const engine::Handle<MoveSkyAttack>& self);
    void ShowMarker(bool shown) const;
    void ShowEfx(bool shown) const;

    engine::Handle<engine::Transform> range;
    engine::Handle<AttackObject> attackObject;
    engine::Handle<engine::CameraImpulseSource> shakeSource;
    engine::Handle<engine::Transform> playerTrans;
    float flyHeight = 10;
    engine::RoutineHandle routine;
};

}  // namespace game
