/*
 * Runs the player's life cycle around one saved record: start-up restore, equipment changes, hits,
 * death and rebirth. Equipment requests are numbered; AddEquip issues a number, and when the
 * template arrives InstallTool has WearTool put the copy on if that number is still the slot's
 * latest, then settles whoever waits for it. While the saved pieces load, the restoring flag holds
 * back health writes and FinishRestore ends that phase. Value refreshes clamp the health, and
 * health changes are saved through the events that Init connects, so the order of subscription
 * there matters.
 */
#include "game/actors/PlayerActor.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/EnemyManagerBase.h"
#include "game/actors/PlayerController.h"
#include "game/actors/PlayerUI.h"
#include "game/core/AssetsManager.h"
#include "game/core/Expand.h"
#include "game/core/FadeInPanelBase.h"
#include "game/core/GM.h"
#include "game/core/ISaveBuildManager.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/save/SaveManager.h"

namespace game {

namespace {
// Only an upper bound: Init clamps it to the bare maximum, so with a maxHealth of 100 a new game
// starts at 100.
constexpr float kNewGameHp = 999;
constexpr float kFullHeal = 9999999;
constexpr float kHitShake = 0.5f;
}  // namespace

// The texts double as language keys for Reborn, so editing one here also changes the key that is
// looked up.
const std::vector<std::string>& PlayerActor::RebirthLines() {
    static const std::vector<std::string> lines = {"诶?我还活着?",
                                                   "好痛好痛好痛",
                                                   "打游戏的,你专注点",
                                                   "打游戏的,为什么你失误我挨打",
                                                   "再来",
                                                   "打游戏的,我相信你这次能行",
                                                   "打游戏的,再给你一次机会"};
    return lines;
}

// Null when there is no value component or it is of another type, so callers check the result.
PlayerValue* PlayerActor::playerActorValue() const {
    return dynamic_cast<PlayerValue*>(actorValue.Get());
}

PlayerController* PlayerActor::playerController() const {
    return dynamic_cast<PlayerController*>(actorController.Get());
}

engine::Animator* PlayerActor::Anim() const {
    return actorRenderer ? actorRenderer->anim.Get() : nullptr;
}

void PlayerActor::Init() {
    ActorBase::Init();
    GM* gm = GM::ins;
    OnHitEvent.Add(this, &PlayerActor::OnHit);
    PlayerValue* value = playerActorValue();
    // Connected before any equipment is requested, so each refresh that a worn piece causes also
    // clamps the health.
    if (value) value->OnValueRefreshEvent.Add(this, &PlayerActor::ClampHealth);

    saveData = SaveManager::LoadObject<PlayerSaveData>("Player", "Data");
    const bool loaded = saveData != nullptr;
    if (!saveData) {
        saveData = std::make_shared<PlayerSaveData>();
        saveData->hp = kNewGameHp;
    }
    if (!saveData->lastInteractiveSaveBuild.empty() && gm && gm->saveBuildManager) {
        if (ISaveBuild* build = gm->saveBuildManager->GetBuildByName(saveData->lastInteractiveSaveBuild))
            transform().SetPosition(build->GetPlayerTransportPoint());
    }
    // The bare maximum: equipment has not been put on yet. A loaded record's health is restored again
    // once its equipment is worn.
    currentHealth = std::clamp(saveData->hp, 0.0f, std::max(0.0f, value ? value->maxHealth : 0.0f));
    restoring = loaded;
    restoredHp = saveData->hp;
    // The baseline for the restore: FinishRestore measures the health lost while loading against
    // this amount.
    heldHp = currentHealth;
    OnHpChangeEvent.Raise();

    // A copy: a request may rewrite the record while it is walked.
    const EquipSaveMap equips = saveData->equips;
    equips.ForEach([&](const std::string& slotName, const std::string& id) {
        const auto slot = EquipCellTypeFromName(slotName);
        if (!slot) {
            engine::Log::Error(fmt::format(
                "player record: the equipment slot \"{}\" is unknown; its item \"{}\" is not put on",
                slotName, id));
            return;
        }
        auto config = gm && gm->bagSystem ? gm->bagSystem->GetItemConfigById(id) : nullptr;
        // An item missing from the table adds no request, so it cannot hold up the end of the
        // restore.
        if (!config) return;
        AddEquip(std::move(config), *slot, {});
        // equipRequests still holds the number AddEquip just issued. This relies on the template
        // arriving on a later frame: InstallTool must find the number already in the list.
        if (restoring) restoreRequests.push_back(equipRequests);
    });

    if (value) value->OnValueRefreshEvent.Add(this, &PlayerActor::OnValueRefresh);
    // Connected only after the first raise above, so setting up the starting health does not write
    // the record.
    OnHpChangeEvent.Add(this, &PlayerActor::SaveHealth);
    if (currentHealth == 0) Die();
    // With no saved piece to wait for, no InstallTool call would end the restore, so it ends here.
    if (restoring && restoreRequests.empty()) FinishRestore();
}

void PlayerActor::FinishRestore() {
    restoring = false;
    // A player who died while the pieces loaded stays at zero. With 150 saved and 100 held, losing
    // all 100 would otherwise restore 50 to a dead player.
    if (!isDie) {
        const PlayerValue* value = playerActorValue();
        const float max = std::max(0.0f, value ? value->maxHealth : 0.0f);
        // What hits took (or a lower maximum clamped away) while the pieces loaded still counts.
        const float held = std::min(currentHealth, heldHp);
        // Saved 150, bare maximum 100, so 100 is held; a hit of 30 leaves 70. The result is 150 -
        // (100 - 70) = 120, if the armoured maximum allows it. Healing above the held amount is
        // not added, because of the min.
        currentHealth = std::clamp(restoredHp - (heldHp - held), 0.0f, max);
    }
    // Every listener hears the restored health; it is written only when the restore changed it.
    restoring = saveData && saveData->hp == currentHealth;  // SaveHealth writes nothing while set
    OnHpChangeEvent.Raise();
    restoring = false;
}

void PlayerActor::ClampHealth() {
    const PlayerValue* value = playerActorValue();
    // Health cut by a lower maximum is not given back later: 120 becomes 100 when armour comes off
    // and the maximum drops to 100, and stays 100 when it is worn again.
    currentHealth = std::clamp(currentHealth.value(), 0.0f, std::max(0.0f, value ? value->maxHealth : 0.0f));
    OnHpChangeEvent.Raise();
}

void PlayerActor::SaveHealth() {
    // During the restore the current health is bounded by the bare maximum; writing it would
    // overwrite the higher saved value.
    if (!saveData || restoring) return;
    saveData->hp = currentHealth;
    saveData->Save();
}

void PlayerActor::OnValueRefresh() {
    const PlayerValue* value = playerActorValue();
    if (!value || !attackParent) return;
    const float r = value->attackRange;
    attackParent->SetLocalScale({r, r, r});
}

void PlayerActor::OnHit() {
    if (engine::CameraImpulseSource* source = hitImpulseSource.Get()) {
        // The direction points from attacker to player, so a positive x means the attacker stands
        // on the left and the impulse goes right. Without a hit message it goes left.
        const bool fromLeft = lastHitMessage && lastHitMessage->direction.x > 0;
        source->GenerateImpulseAt(transform().position(), {fromLeft ? kHitShake : -kHitShake, 0, 0});
    }
    hitAudio.Play();
}

void PlayerActor::AddEquip(std::shared_ptr<const BagItemConfig> config, EquipCellType equipCellType,
                           VoidToolObjectFunction addSuccess) {
    if (!config) return;
    // Must come before the new request is registered, because RemoveEquip also erases the slot's
    // pending entry.
    if (GetEquipOnPlayerEquiping(equipCellType)) RemoveEquip(equipCellType);
    const std::uint64_t request = ++equipRequests;
    // Overwrites an older number still loading. If request 3 is pending and 4 follows, 3 finds 4
    // here when it arrives and is dropped.
    pendingEquips.Set(equipCellType, request);
    // An item without a template of its own still gets a tool object, which its value commands
    // need in order to count.
    const std::string path = config->prefabPath.empty() ? kEmptyTemplate : config->prefabPath;
    AssetsManager::LoadAssets<engine::Prototype>(
        *this, path,
        [this, config, equipCellType, request, addSuccess](std::shared_ptr<engine::Prototype> prototype) {
            InstallTool(config, equipCellType, request, prototype, addSuccess);
        },
        false);
}

void PlayerActor::WearItem(std::shared_ptr<const BagItemConfig> config, EquipCellType slot,
                           std::function<void()> settled) {
    if (!config) {
        if (settled) settled();
        return;
    }
    AddEquip(std::move(config), slot, {});
    // Stored under the number AddEquip just issued. The callback runs once the request reports
    // back, whether the piece was worn, failed or went stale.
    if (settled) settledCalls.emplace(equipRequests, std::move(settled));
}

void PlayerActor::InstallTool(std::shared_ptr<const BagItemConfig> config, EquipCellType slot,
                              std::uint64_t request, const std::shared_ptr<engine::Prototype>& prototype,
                              const VoidToolObjectFunction& addSuccess) {
    // Wearing comes first, so the last saved piece is already in the values when FinishRestore
    // reads the maximum. The bookkeeping below runs whatever the outcome; a failed or stale
    // request left in the list would keep the restore open forever.
    WearTool(std::move(config), slot, request, prototype, addSuccess);
    if (auto it = std::find(restoreRequests.begin(), restoreRequests.end(), request);
        it != restoreRequests.end()) {
        restoreRequests.erase(it);
        if (restoring && restoreRequests.empty()) FinishRestore();
    }
    if (auto it = settledCalls.find(request); it != settledCalls.end()) {
        // Moved out and erased before the call, so the callback may itself request another item
        // and change the map.
        const std::function<void()> settled = std::move(it->second);
        settledCalls.erase(it);
        settled();
    }
}

void PlayerActor::WearTool(std::shared_ptr<const BagItemConfig> config, EquipCellType slot,
                           std::uint64_t request, const std::shared_ptr<engine::Prototype>& prototype,
                           const VoidToolObjectFunction& addSuccess) {
    // A later request for the slot, or its removal, made this one stale.
    const std::uint64_t* latest = pendingEquips.Find(slot);
    if (!latest || *latest != request) return;
    // From here the slot counts as no longer loading, even if the template turns out unusable.
    pendingEquips.Remove(slot);
    const std::string path = config->prefabPath.empty() ? kEmptyTemplate : config->prefabPath;
    if (!prototype) {
        engine::Log::Error(fmt::format(
            "the equipment template \"{}\" of \"{}\" could not be loaded; the slot {} stays empty", path,
            config->id, EquipCellTypeName(slot)));
        return;
    }
    engine::SceneObject& copy = scene().Instantiate(prototype->Root(), nullptr);
    ToolObject* tool = copy.GetComponent<ToolObject>();
    if (!tool) {
        engine::Log::Error(
            fmt::format("the equipment template \"{}\" of \"{}\" has no ToolObject; the slot {} stays empty",
                        path, config->id, EquipCellTypeName(slot)));
        scene().Destroy(copy);
        return;
    }
    tool->Init(std::move(config));
    // The tool must be in the list before RefreshValue, since AppendEquipmentCommands gathers the
    // commands from it.
    allTools.Set(slot, tool);
    if (PlayerValue* value = playerActorValue()) value->RefreshValue();
    if (addSuccess) addSuccess(*tool);
    RefreshEqiupSaveData();
}

void PlayerActor::RemoveEquip(EquipCellType equipCellType) {
    // This points into pendingEquips, so it has to be read before the entry is removed below.
    const std::uint64_t* pending = pendingEquips.Find(equipCellType);
    // A saved piece still being put on that is taken off leaves the record now.
    const bool restoreDropped =
        restoring && pending &&
        std::find(restoreRequests.begin(), restoreRequests.end(), *pending) != restoreRequests.end();
    pendingEquips.Remove(equipCellType);
    ToolObject* tool = GetEquipOnPlayerEquiping(equipCellType);
    if (!tool) {
        // No tool was worn, so the values stay as they are, but the dropped piece has to leave the
        // record.
        if (restoreDropped) RefreshEqiupSaveData();
        return;
    }
    tool->RemoveTool();
    // Taken out of the list before the refresh, so the removed tool's commands no longer count.
    allTools.Remove(equipCellType);
    if (PlayerValue* value = playerActorValue()) value->RefreshValue();
    RefreshEqiupSaveData();
}

ToolObject* PlayerActor::GetEquipOnPlayerEquiping(EquipCellType equipCellType) const {
    const engine::Handle<ToolObject>* tool = allTools.Find(equipCellType);
    return tool ? tool->Get() : nullptr;
}

void PlayerActor::AppendEquipmentCommands(std::vector<ValueChangeCommand>& out) const {
    allTools.ForEach([&out](EquipCellType, const engine::Handle<ToolObject>& tool) {
        if (const ToolObject* t = tool.Get(); t && t->toolConfig)
            out.insert(out.end(), t->toolConfig->valueChangeCommands.begin(),
                       t->toolConfig->valueChangeCommands.end());
    });
}

void PlayerActor::RefreshEqiupSaveData() {
    if (saveData) {
        EquipSaveMap equips;
        allTools.ForEach([&equips](EquipCellType slot, const engine::Handle<ToolObject>& tool) {
            if (const ToolObject* t = tool.Get(); t && t->toolConfig)
                equips.Set(std::string(EquipCellTypeName(slot)), t->toolConfig->id);
        });
        // Outside a restore the record is written on every call, even if nothing differs.
        bool changed = true;
        if (restoring) {
            // A saved piece still loading keeps its place in the record: a run that ends during the
            // restore loses none. Nothing is written while the record stays as it was stored.
            saveData->equips.ForEach([&](const std::string& slotName, const std::string& id) {
                const auto slot = EquipCellTypeFromName(slotName);
                const std::uint64_t* latest = slot ? pendingEquips.Find(*slot) : nullptr;
                if (latest && !equips.Contains(slotName) &&
                    std::find(restoreRequests.begin(), restoreRequests.end(), *latest) !=
                        restoreRequests.end())
                    equips.Set(slotName, id);
            });
            // The size catches a piece that left, the loop a new or different one. With A worn and
            // B still loading, the rebuilt list is A and B as stored, so nothing is written.
            changed = equips.size() != saveData->equips.size();
            equips.ForEach([&](const std::string& slotName, const std::string& id) {
                const std::string* was = saveData->equips.Find(slotName);
                changed = changed || !was || *was != id;
            });
        }
        saveData->equips = std::move(equips);
        if (changed) saveData->Save();
    }
    // Raised even without a record or a write, so listeners hear about each worn piece during the
    // restore too.
    OnPlayerEquipChangeEvent.Raise();
}

void PlayerActor::Die() {
    ActorBase::Die();
    if (gameObject().activeInHierarchy()) engine::StartRoutine(*this, DieRoutine());
}

void PlayerActor::Say(const std::string& line) {
    if (PlayerUI* ui = playerUI.Get()) ui->ShowPlayerDialogue(line, true, -1);
}

engine::Routine PlayerActor::DieRoutine() {
    Say(kDeathLine);
    if (engine::SceneObject* camera = dieCamera.Get()) camera->SetActive(true);
    if (engine::Animator* anim = Anim()) anim->Play("PlayerDie");
    dieAudio.Play();
    // Real time, so a pause or slowed time scale does not stretch the wait.
    co_await engine::WaitForSecondsRealtime{kDeathWaitSeconds};
    // Without a fade the screen counts as covered at once.
    if (FadeInPanelBase* fade = GM::ins ? GM::ins->fadeInPanel.Get() : nullptr)
        fade->FadeOut({*this, [this] { Revive(); }});
    else
        Revive();
}

void PlayerActor::SaveLastInteractiveSaveBuild(const std::string& name) {
    if (!saveData) return;
    saveData->lastInteractiveSaveBuild = name;
    saveData->Save();
}

void PlayerActor::Revive() {
    GM* gm = GM::ins;
    // Null for an empty or unknown name; the player then gets up where they fell.
    ISaveBuild* build = gm && gm->saveBuildManager && saveData
                            ? gm->saveBuildManager->GetBuildByName(saveData->lastInteractiveSaveBuild)
                            : nullptr;
    // Everything from here to the delayed call happens while the screen is covered: health,
    // enemies, position, camera and pose are reset before the fade opens.
    isDie = false;
    AddHp(kFullHeal);
    if (EnemyManagerBase* enemies = gm ? gm->enemyManager.Get() : nullptr) enemies->RebirthAllEnemy();
    if (build) {
        if (PlayerController* controller = playerController())
            controller->SetPosition(build->GetPlayerTransportPoint());
        if (saveData) {
            saveData->lastInteractiveSaveBuild = build->buildName();
            saveData->Save();
        }
    }
    if (engine::SceneObject* camera = dieCamera.Get()) camera->SetActive(false);
    if (engine::Animator* anim = Anim()) anim->Play("Idle");
    engine::Tweens::DelayedCall(
        *this, kRebirthDelaySeconds,
        [this] {
            // The fade is looked up again, since it may have gone during the delay; without one
            // Reborn runs directly, so play still resumes.
            if (FadeInPanelBase* fade = GM::ins ? GM::ins->fadeInPanel.Get() : nullptr)
                fade->FadeIn({*this, [this] { Reborn(); }});
            else
                Reborn();
        },
        true);
}

void PlayerActor::Reborn() {
    // Play resumes only once the fade has reported back, not at the moment of revival.
    if (GM* gm = GM::ins) gm->ChangeGameState(GameState::Gaming);
    Say(Mutilang::Get(Expand::GetRandom(RebirthLines(), false)));
}

}  // namespace game
