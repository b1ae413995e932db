#pragma once
// Enemies in a small world: a game manager whose start-up makes what the enemies use (pools, audio, the
// save store, the bag with a small item table, the world state) and ends with the enemy manager, a
// day/night state, a player actor with a mover, and builders of enemies on their movers, agents and
// trees. Each Run is one run of the program on the test's data folder; the navigation mesh is built
// when the level is.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeOwner.h"
#include "engine/ai/Blackboard.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/SpriteRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/BarImage.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorBase.h"
#include "game/actors/ActorControllerBase.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/EnemyActor.h"
#include "game/actors/EnemyController.h"
#include "game/actors/EnemyManager.h"
#include "game/actors/Loot.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/actors/PlayerValue.h"
#include "game/actors/ToolObject.h"
#include "game/core/DayNightState.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/items/ItemWearer.h"
#include "game/save/MapSaveData.h"
#include "game/save/SaveManager.h"
#include "tests/support/game/GameTest.h"

namespace enemytest {

constexpr int kHitLayer = 7;

// The world's day/night state: a switch raises the change at once.
class Sky : public engine::Component, public game::DayNightState {
public:
    bool day = true;
    game::VoidNullFunction changed;

    bool IsDay() const override { return day; }
    game::VoidNullFunction& DayChangeEvent() override { return changed; }
    void Switch(bool toDay) {
        day = toDay;
        changed.Raise();
    }
};

// The player as the enemies see it: an actor with values and a mover.
// The player the enemies hunt: the game's own player actor.
class Player : public game::PlayerActor {};

// A leaf that runs until the tree interrupts it and writes its starts and stops to `Log()`.
class Mark : public engine::ActionTask {
public:
    std::string name;
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void DeclareParameters(engine::TaskParameters& p) override { p.Add("name", name); }

protected:
    void OnStart() override { Log().push_back(name + " start"); }
    void OnStop() override { Log().push_back(name + " stop"); }
};

inline constexpr const char* kItemTable = R"([
    {"id": "旧卫衣", "itemType": 1, "tag": "装备"},
    {"id": "旧木刀", "itemType": 1, "tag": "装备"},
    {"id": "旧戒指", "itemType": 1, "tag": "装备"},
    {"id": "骨头", "iconPath": "Sprite/骨头.png", "overlayCount": true},
    {"id": "月石", "iconPath": "Sprite/月石.png", "overlayCount": true},
    {"id": "无图", "overlayCount": true}
])";

// What the scene gives one enemy.
struct EnemyBlueprint {
    std::string name = "Enemy";
    engine::Vector3 at{};  // its feet
    bool boss = false;
    std::vector<game::ItemWeight> day{{"骨头"}};
    std::vector<game::ItemWeight> night{{"月石"}};
    float maxHealth = 10;
    float moveSpeed = 3;
    bool lookAtVelocity = false;
    std::shared_ptr<const engine::BehaviourTree> dayTree{};
    std::shared_ptr<const engine::BehaviourTree> nightTree{};
};

// The start-up steps the enemies rely on, ending with the enemy manager.
inline const game::StartupSteps kEnemySteps{
    game::StartupStep::PoolsAndAudio, game::StartupStep::SaveStore,    game::StartupStep::ObjectPools,
    game::StartupStep::OwnerFlags,    game::StartupStep::PlayerValues, game::StartupStep::Bag,
    game::StartupStep::Player,        game::StartupStep::WorldState,   game::StartupStep::Enemies};

class EnemyTest : public testsupport::GameTest {
protected:
    EnemyTest() {
        engine::TaskRegistry::Register<Mark>("Mark");
        Mark::Log().clear();
    }
    ~EnemyTest() override { Mark::Log().clear(); }

    // One run: the manager, the day/night state, the player at `playerAt`, and the enemies that `level`
    // adds. The navigation mesh covers 40 x 40 units around the origin. No frame has run yet.
    engine::Scene& Run(const std::function<void(engine::Scene&)>& level, bool day = true,
                       engine::Vector3 playerAt = {0, 1, -10}) {
        enemies.clear();
        RegisterEmptyEquipmentTemplate();
        engine::Scene& s = StartRun({.steps = kEnemySteps}, [&](engine::Scene& sc) {
            gm->usefulAssets.bagItemMap = std::make_shared<engine::TextAsset>("items", kItemTable);
            gm->usefulAssets.langAsset = std::make_shared<engine::TextAsset>("lang", "[]");
            gm->usefulAssets.ActorHitLayer = 1 << kHitLayer;
            gm->usefulAssets.commonDie = dieEffect;
            gm->usefulAssets.lootPrefab = lootPrefab;
            sky = &sc.CreateObject("Sky").AddComponent<Sky>();
            sky->day = day;
            surface = &sc.CreateObject("Level").AddComponent<engine::NavMeshSurface>();
            surface->size = {40, 10, 40};

            engine::SceneObject& p = sc.CreateObject("Player");
            p.SetLayer(kHitLayer);
            p.transform().SetPosition(playerAt);
            playerMover = &p.AddComponent<engine::CharacterController>();
            auto& value = p.AddComponent<game::PlayerValue>();
            value.maxHealth = 100;
            player = &p.AddComponent<Player>();
            player->actorValue = &value;
            player->actorController = &p.AddComponent<game::PlayerController>();
            gm->playerActor = player;

            manager = &sc.CreateObject("EnemyManager").AddComponent<game::EnemyManager>();
            gm->enemyManager = manager;
            if (level) level(sc);
        });
        surface->Build();
        return s;
    }

    // An enemy as the scene gives it: a mover on the hit layer, an agent, values, the actor, its
    // controller, a tree owner with a blackboard, a model with an animator, and a health bar.
    game::EnemyActor& MakeEnemy(engine::Scene& s, const EnemyBlueprint& blueprint) {
        engine::SceneObject& o = s.CreateObject(blueprint.name);
        o.SetLayer(kHitLayer);
        o.transform().SetPosition(blueprint.at + engine::Vector3{0, 1, 0});
        auto& mover = o.AddComponent<engine::CharacterController>();
        auto& agent = o.AddComponent<engine::NavMeshAgent>();
        auto& value = o.AddComponent<game::ActorValue>();
        value.group = game::Group::Enemy;
        value.maxHealth = blueprint.maxHealth;
        value.moveSpeed = blueprint.moveSpeed;
        auto& blackboard = o.AddComponent<engine::Blackboard>();
        blackboard.AddVariable("selfActor", nullptr);
        blackboard.AddVariable("initPosition", engine::Vector3{});
        auto& owner = o.AddComponent<engine::BehaviourTreeOwner>();
        auto& enemy = o.AddComponent<game::EnemyActor>();
        enemy.actorValue = &value;
        enemy.isBoss = blueprint.boss;
        enemy.lookAtVelocity = blueprint.lookAtVelocity;
        enemy.dayDropConfigs = blueprint.day;
        enemy.nightDropConfigs = blueprint.night;
        auto& controller = o.AddComponent<game::EnemyController>();
        controller.characterController = &mover;
        controller.aiPath = &agent;
        controller.behaviorTree = &owner;
        controller.behaviorTreeDay = blueprint.dayTree;
        controller.behaviorTreeNight = blueprint.nightTree;
        enemy.actorController = &controller;

        engine::SceneObject& model = s.CreateObject("Model", &o.transform());
        model.AddComponent<engine::MeshRenderer>();
        auto& anim = model.AddComponent<engine::Animator>();
        anim.runtimeAnimatorController = animController;
        auto& renderer = model.AddComponent<game::ActorRenderer>();
        renderer.anim = &anim;
        enemy.actorRenderer = &renderer;

        engine::SceneObject& bar = s.CreateObject("HpBar", &o.transform());
        enemy.hpBar = &s.CreateObject("Fill", &bar.transform()).AddComponent<engine::BarImage>();
        enemies.emplace_back(&enemy);
        return enemy;
    }

    // Tree data from JSON text.
    static std::shared_ptr<const engine::BehaviourTree> Tree(const std::string& json) {
        return engine::BehaviourTree::Parse(json, "test tree");
    }
    // A tree of one Mark leaf named `name`.
    static std::shared_ptr<const engine::BehaviourTree> MarkTree(const std::string& name) {
        return Tree(R"({"root": {"task": "Mark", "params": {"name": ")" + name + R"("}}})");
    }

    // Kills `enemy` with one hit from `from` (the player's group) and returns whether it was taken.
    static bool Kill(game::EnemyActor& enemy, engine::Vector3 direction = {1, 0, 0}) {
        return enemy.TakeDamage({1e6f, direction, game::Group::Friendly});
    }
    static bool Shown(const game::EnemyActor& enemy) { return enemy.gameObject().activeSelf(); }
    static float Material(const game::EnemyActor& enemy, const char* property) {
        const auto* r = enemy.GetComponentInChildren<engine::MeshRenderer>(true);
        return r && r->ShownMaterial() ? r->ShownMaterial()->GetFloat(property) : 0;
    }
    // The record of `id` as the store holds it: "dead", "alive", or "none".
    static std::string Stored(const std::string& id) {
        const auto stored = game::SaveManager::Load("MapSaveData", "data");
        if (!stored.is_object() || !stored["enemySaveDatas"].contains(id)) return "none";
        return stored["enemySaveDatas"][id].value("isDie", false) ? "dead" : "alive";
    }
    game::BagBase& Bag() { return *gm->bagSystem->GetContainer("Bag"); }
    int BagCount(const std::string& id) { return Bag().GetCount(id); }
    // Live loot objects, pooled ones left out.
    std::vector<game::Loot*> FlyingLoot() {
        std::vector<game::Loot*> out;
        for (game::Loot* l : scene().FindObjectsOfType<game::Loot>()) out.push_back(l);
        return out;
    }

    Sky* sky = nullptr;
    engine::NavMeshSurface* surface = nullptr;
    Player* player = nullptr;
    engine::CharacterController* playerMover = nullptr;
    game::EnemyManager* manager = nullptr;
    std::vector<engine::Handle<game::EnemyActor>> enemies;

    std::shared_ptr<engine::AnimatorController> animController = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->animationClips = {{"Idle", 1, true}, {"AttackReady2", 0.5f}, {"Attack", 0.25f}, {"Still", 0}};
        c->parameters = {{"Runing", engine::AnimatorControllerParameterType::Bool}};
        return c;
    }();
    std::shared_ptr<engine::Prototype> dieEffect = engine::Prototype::Make(
        "DieEffect", [](engine::SceneObject& o) { o.AddComponent<engine::ParticleSystem>(); });
    std::shared_ptr<engine::Prototype> lootPrefab =
        engine::Prototype::Make("Loot", [](engine::SceneObject& o) {
            auto& loot = o.AddComponent<game::Loot>();
            loot.spriteRenderer = &o.AddComponent<engine::SpriteRenderer>();
            loot.getAudio.audioClip = std::make_shared<engine::AudioClip>("get", 0.5f);
        });
};

}  // namespace enemytest
