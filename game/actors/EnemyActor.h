#pragma once
// EnemyActor: an enemy. It remembers in the world state (GM::sceneSaveData, under its scene-object id)
// whether it is dead, shows a health bar while it lives, and dies by dissolving over 0.3 s of scaled
// time: only then is it hidden and its record written, so a game closed during the dissolve finds it
// alive. Its tree and movement go on through the dissolve. At its death it drops at most one loot,
// picked by weight from its day or its night table as the world stood at that moment. Its movement
// and trees are its controller's (EnemyController); the enemy manager initialises it.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/BarImage.h"
#include "engine/tween/Tween.h"
#include "game/actors/ActorBase.h"
#include "game/actors/AttackObject.h"
#include "game/actors/DayNightActor.h"
#include "game/actors/EnemyWarning.h"
#include "game/core/Expand.h"
#include "game/save/MapSaveData.h"

namespace game {

class EnemyController;

class EnemyActor : public ActorBase, public EnemyWarning, public DayNightActor {
public:
    static constexpr float kDissolveSeconds = 0.3f;  // scaled time
    static constexpr const char* kWarningState = "警告感叹号";

    EnemyActor() = default;
    // A copy takes the editor data; it is a fresh enemy, not initialised and without a record.

    engine::Handle<engine::BarImage> hpBar;    // (editor) its parent object is the bar as a whole
    bool isActive = true;                      // not read by the game
    bool lookAtVelocity = false;               // (editor) the controller faces the horizontal movement
    bool isBoss = false;                       // (editor) a dead boss stays dead through every revival
    std::vector<ItemWeight> dayDropConfigs;    // (editor) the drop table of a death by day
    std::vector<ItemWeight> nightDropConfigs;  // (editor) the drop table of a death by night
    std::vector<engine::Handle<AttackObject>> attackObjects;  // (editor) not read: the tree tasks name theirs
    engine::RunTime<EnemySaveData*> saveData;      // this enemy's record in the world state, set by Init
    engine::RunTime<std::string> actorId;          // the scene-object id, set by Init
    engine::Handle<engine::Animator> warningAnim;  // (editor) the warning mark over the enemy

    // The actor's controller as an enemy's; none when it has another kind.
    EnemyController* enemyController() const;

    // Start-up and revival: the actor base, then the record by id (made when missing), then shown alive
    // or hidden dead as the record says. Ends a dissolve that is under way.
    void Init() override;
    // Starts the death: effect, sound, dissolve and drop. The record is written when the dissolve ends.
    void Die() override;
    // Sets the dead flag and the record, shows or hides the enemy and its bar, clears the materials'
    // dissolve and saves the world state.
    void SetDieState(bool isDie);
    void RefreshHpBar();
    void TriggerWaring() override;
    std::string GetActorId() const { return actorId; }
    void ShowModel(engine::Component* renderer) override;

    // The scene-object id of an object named `name` at `position`.
    static std::string MakeActorId(const std::string& name, engine::Vector3 position);

private:
    void SetDissolve(float v);
    // The drop of a death now: the table of the world's state, one entry by weight; nothing for an
    // empty table (an error) or an entry without an id.
    void Drop();

    engine::RunTime<std::shared_ptr<MapSaveData>> saveOwner_;  // keeps `saveData` valid
    engine::RunTime<EnemySaveData> ownRecord_;  // the record without a world state, never stored
    engine::RunTime<engine::TweenPtr> dissolve_;
};

}  // namespace game
