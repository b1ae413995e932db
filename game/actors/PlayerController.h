#pragma once
// PlayerController: turns the "Gaming" actions into the player's walk, dash, melee combo and
// interaction, every frame, and carries out teleports on the frame after they are asked for. Input
// is read only while the time scale is above 0 and the player lives, and every window counts scaled
// time, so nothing of this runs on during a pause, a hit-stop or the day/night switch's freeze.
//
// The combo: a press starts the next step (wrapping after the last) unless more than 0.5 s have
// passed beyond the last step's start plus its attack time, which starts the first again. A press
// while the step still attacks is remembered and tried again every playing frame, so it starts the
// next step on the first frame the step is done; it lapses after 1 s without a try. The dash goes
// along the last walking direction for rushTime, the player invulnerable for its first 80 %, and the
// next is ready strictly more than rushCd after it ends. Each hitting swing brings a 0.05 s hit-stop,
// a camera impulse and a light haptic.

#include <memory>
#include <vector>

#include "engine/render/CameraImpulseSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/actors/ActorControllerBase.h"
#include "game/actors/AttackObject.h"
#include "game/actors/InteractiveObjectBase.h"
#include "game/core/AudioObject.h"
#include "game/input/InputSystemControls.h"

namespace game {

class PlayerActor;

// The owner that holds invincibility through a dash: every controller, a copy too, has its own.
inline engine::OwnerToken NewRushLocker() {
    return engine::OwnerToken::New("rush");
}

class PlayerController : public ActorControllerBase {
public:
    static constexpr bool kUpdates = true;
    static constexpr double kComboResetSeconds = 0.5;  // beyond the last step's attack time
    static constexpr engine::Time::Ticks kComboResetTicks = engine::Time::kTicksPerSecond / 2;
    static constexpr double kBufferSeconds = 1;  // a refused press is tried again this long
    static constexpr float kHitStopSeconds = 0.05f;
    static constexpr float kInvincibleShare = 0.8f;  // of rushTime

    PlayerController() = default;
    ~PlayerController() override;
    // A copy takes the editor data; it has no input until Init.

    engine::Handle<engine::Transform> attackDirTip;  // (editor) forward: the last walking direction
    engine::Handle<engine::ParticleSystem> rushEfx;  // (editor)
    engine::Handle<engine::ParticleSystemRenderer> rushEfxRenderer;  // (editor) flipped on x facing left
    AudioObject rushAudio;                                           // (editor)
    engine::RunTime<engine::OwnerToken, &NewRushLocker> rushvIncibleLocker;  // holds invincible in a dash
    std::vector<engine::Handle<AttackObject>> attackObjects;  // (editor) the combo steps in order
    engine::RunTime<double> lastAttackTime;  // s of scaled time at which the last step started
    engine::Handle<engine::CameraImpulseSource> shakeSource;  // (editor) shakes on a hitting swing
    engine::RunTime<engine::Handle<InteractiveObjectBase>> currentInteractiveObj;  // in reach; none

    PlayerActor* playerActor() const;

    // Makes its own "Gaming" input, listens to every step's hits, and enables the input.
    void Init(ActorBase& owner) override;
    // Teleports the player to `position` (world) on the next frame, whatever the time scale and
    // whether or not the player lives. The mover is off until then, so it cannot undo the jump.
    void SetPosition(engine::Vector3 position);

    // The four steps of each playing frame.
    void Move();
    void Rush();
    void CheckAttack();
    void CheckEnteractive();
    // Every step's hit: hit-stop, camera impulse along the step's effect, light haptic.
    void OnAttackSuccess();
    // The object entered last is the one in reach.
    void EnterInteractiveObj(InteractiveObjectBase& obj);
    // Forgets the object if it is the one in reach; leaving another changes nothing.
    void OnExitInteractiveObj(InteractiveObjectBase& obj);

    bool IsRushing() const { return isRushing; }

protected:
    void Update() override;

private:
    void SetRushCdFill(float fill) const;
    void ShowInteractiveButton(bool shown) const;

    engine::RunTime<std::unique_ptr<InputSystemControls>> controls;
    engine::RunTime<InputSystemControls::GamingActions> inputMap;
    engine::RunTime<bool> waitSetPosition;
    engine::RunTime<engine::Vector3> setPosition;
    engine::RunTime<bool> isRushing;
    engine::RunTime<double> lastRushTime;            // s of scaled time: the current or last dash's start
    engine::RunTime<double, -999> lastRushDoneTime;  // s of scaled time: the last dash's end
    engine::RunTime<bool> isRushIncibleing;
    engine::RunTime<engine::Handle<AttackObject>> currentAttack;
    engine::RunTime<int> attackIndex;
    engine::RunTime<double, -999>
        lastNoSuccessAttackInputTime;  // s of scaled time of the buffered press; -999: none
};

}  // namespace game
