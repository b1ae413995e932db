#pragma once
// PlayerActor: the player's actor and the holder of what the player keeps between runs (PlayerSaveData):
// health, the last save point and the equipment in three slots. Each piece of equipment is a tool
// object copied from its item's template, which loads asynchronously by address: a request is worn on
// a later frame, and only the latest request for a slot is ever worn. While worn, a tool's item
// commands count in every refresh of the player's values. A hit shakes the camera away from the
// attacker; death runs the death sequence: a line, the death camera, 4 s of real time, the fade, and
// rebirth at the last save point with every ordinary enemy revived. One player, GM::ins->playerActor.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/time/Routine.h"
#include "game/actors/ActorBase.h"
#include "game/actors/PlayerEquipment.h"
#include "game/actors/PlayerSaveData.h"
#include "game/actors/PlayerValue.h"
#include "game/actors/ToolObject.h"
#include "game/core/AudioObject.h"
#include "game/core/OrderedMap.h"
#include "game/items/ItemWearer.h"

namespace game {

class PlayerController;
class PlayerUI;

class PlayerActor : public ActorBase, public ItemWearer, public PlayerEquipment {
public:
    using VoidToolObjectFunction = std::function<void(ToolObject&)>;

    static constexpr float kDeathWaitSeconds = 4;        // real time from death to the fade
    static constexpr float kRebirthDelaySeconds = 0.8f;  // real time from rebirth to uncovering
    static constexpr const char* kDeathLine = "(x_x )....";
    static constexpr const char* kEmptyTemplate = "Assets/Prefab/Equip/ToolObject_无效果.prefab";
    // Language keys of the lines after a rebirth, one picked at random.
    static const std::vector<std::string>& RebirthLines();

    PlayerActor() = default;
    // A copy takes the editor data; it holds no record and no tools.

    engine::Handle<engine::Transform> attackParent;                // (editor) scaled by attackRange
    engine::Handle<engine::CameraImpulseSource> hitImpulseSource;  // (editor) shakes on a hit
    AudioObject hitAudio;                                          // (editor)
    engine::Handle<PlayerUI> playerUI;                             // (editor) the speech line
    engine::RunTime<std::shared_ptr<PlayerSaveData>> saveData;     // loaded or made by Init
    engine::Handle<engine::SceneObject> dieCamera;                 // (editor) shown while dead
    AudioObject dieAudio;                                          // (editor)
    // The worn tools by slot, in the order they were put on (a slot refilled keeps its place).
    engine::RunTime<OrderedMap<EquipCellType, engine::Handle<ToolObject>>> allTools;
    VoidNullFunction OnPlayerEquipChangeEvent;  // after every change of the equipment record

    PlayerValue* playerActorValue() const;
    PlayerController* playerController() const;

    // Once, at start-up, after the player's values and the bag system: loads or makes the record,
    // stands at the last save point and puts the saved equipment on. A new game starts at the bare
    // player's maximum. A loaded record's health is restored once every saved piece is worn (or its
    // template failed to load), within the maximum that then holds, so health gained with armour is
    // kept; until then the bare maximum bounds it and nothing is written: neither the health nor a
    // record that lacks a piece still loading. From then on every health change is saved. A record
    // saved dead dies again.
    void Init() override;
    // Marks the player dead and starts the death sequence, hosted on the player.
    void Die() override;

    // Puts the item on in the slot: whatever the slot holds comes off now, the template loads, and on
    // a later frame the copy is worn, the values refresh, `addSuccess` gets the tool and the record is
    // saved. No row does nothing. A later request for the slot (or RemoveEquip) makes this one stale:
    // its copy is never made.
    void AddEquip(std::shared_ptr<const BagItemConfig> config, EquipCellType equipCellType,
                  VoidToolObjectFunction addSuccess);
    void AddEquip(std::shared_ptr<const BagItemConfig> config, EquipCellType slot) {
        AddEquip(std::move(config), slot, {});
    }
    void WearItem(std::shared_ptr<const BagItemConfig> config, EquipCellType slot,
                  std::function<void()> settled) override;
    // Takes the slot's tool off (values refreshed, record saved); an empty slot changes nothing, but a
    // request still loading for it is dropped.
    void RemoveEquip(EquipCellType equipCellType);
    // The live tool in the slot, or none.
    ToolObject* GetEquipOnPlayerEquiping(EquipCellType equipCellType) const;
    // The save point used last (where the player comes back) becomes `name`, and the record is saved;
    // nothing before Init.
    void SaveLastInteractiveSaveBuild(const std::string& name);

    void AppendEquipmentCommands(std::vector<ValueChangeCommand>& out) const override;

    // The death sequence that Die starts.
    engine::Routine DieRoutine();

private:
    void RefreshEqiupSaveData();
    void InstallTool(std::shared_ptr<const BagItemConfig> config, EquipCellType slot, std::uint64_t request,
                     const std::shared_ptr<engine::Prototype>& prototype,
                     const VoidToolObjectFunction& addSuccess);
    void ClampHealth();
    void SaveHealth();
    void OnHit();
    void OnValueRefresh();
    void Revive();
    void Reborn();
    void Say(const std::string& line);
    engine::Animator* Anim() const;

    void WearTool(std::shared_ptr<const BagItemConfig> config, EquipCellType slot, std::uint64_t request,
                  const std::shared_ptr<engine::Prototype>& prototype,
                  const VoidToolObjectFunction& addSuccess);
    void FinishRestore();

    engine::RunTime<OrderedMap<EquipCellType, std::uint64_t>>
        pendingEquips;  // the latest request per slot still loading
    engine::RunTime<std::uint64_t> equipRequests;
    engine::RunTime<std::map<std::uint64_t, std::function<void()>>>
        settledCalls;  // WearItem's callbacks by request
    // The saved equipment being put on at start-up: its requests still loading, the saved health and
    // the health held meanwhile (hits taken before the restore count against the saved health).
    engine::RunTime<std::vector<std::uint64_t>> restoreRequests;
    engine::RunTime<bool> restoring;
    engine::RunTime<float> restoredHp;
    engine::RunTime<float> heldHp;
};

}  // namespace game
