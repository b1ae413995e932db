#include "app/DemoEnemies.h"

#include <memory>
#include <vector>

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeOwner.h"
#include "engine/ai/Blackboard.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SpriteRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/BarImage.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/AttackObject.h"
#include "game/actors/BulletBehavior.h"
#include "game/actors/EnemyController.h"
#include "game/actors/EnemyManager.h"
#include "game/actors/EnemyWorld.h"
#include "game/actors/GunBehavior.h"
#include "game/actors/GunPoint.h"
#include "game/actors/Loot.h"
#include "game/ai/EnemyTasks.h"
#include "game/world/DayNightObjForEnemy.h"

namespace app {

namespace {

constexpr int kBulletLayer = 9;

struct KindData {
    const char* trees;  // the tree files' prefix under assets/AI
    float maxHealth, damage, moveSpeed;
    bool boss;
    std::vector<game::ItemWeight> day, night;
};

const KindData& DataOf(EnemyKind kind) {
    static const KindData melee{
        "Melee", 30, 10, 2.5f, false, {{"兽骨", 3}, {"日光石", 1}, {"", 1}}, {{"兽骨", 2}, {"月光石", 2}}};
    static const KindData gunner{
        "Gunner", 20, 8, 2, false, {{"日光石", 2}, {"", 1}}, {{"月光石", 2}, {"", 1}}};
    static const KindData sky{"Sky", 40, 20, 2, false, {{"兽骨"}, {"日光石"}}, {{"月光石"}}};
    static const KindData boss{"Boss", 120, 15, 3, true, {{"东侧钥匙"}}, {{"东侧钥匙"}}};
    switch (kind) {
        case EnemyKind::Melee:
            return melee;
        case EnemyKind::Gunner:
            return gunner;
        case EnemyKind::Sky:
            return sky;
        case EnemyKind::Boss:
            return boss;
    }
    return melee;
}

std::shared_ptr<engine::AnimatorController> ModelController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Enemy";
        c->animationClips = {
            {"Idle", 1.0f, true}, {"Run", 0.8f, true}, {"AttackReady", 0.4f, false, {{0, "TriggerWarning"}}},
            {"Attack", 0.3f},     {"Shoot", 0.3f},     {"AttackReady2", 0.6f}};
        c->parameters = {{"Runing", engine::AnimatorControllerParameterType::Bool}};
        return c;
    }();
    return controller;
}

std::shared_ptr<engine::AnimatorController> WarningController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Warning";
        c->animationClips = {{"Empty", 0}, {game::EnemyActor::kWarningState, 0.5f}};
        return c;
    }();
    return controller;
}

game::ActorRenderer& Model(engine::Scene& scene, engine::Transform& parent, const char* name) {
    engine::SceneObject& model = scene.CreateObject(name, &parent);
    model.AddComponent<engine::MeshRenderer>();
    auto& anim = model.AddComponent<engine::Animator>();
    anim.runtimeAnimatorController = ModelController();
    auto& renderer = model.AddComponent<game::ActorRenderer>();
    renderer.anim = &anim;
    return renderer;
}

// The shared templates, where the game manager has none yet.
void Templates(game::GM& gm) {
    game::UsefulAssets& assets = gm.usefulAssets;
    if (assets.ActorHitLayer == 0) assets.ActorHitLayer = 1 << assets.hitLayerInt;
    if (!assets.commonDie)
        assets.commonDie = engine::Prototype::Make(
            "CommonDie", [](engine::SceneObject& o) { o.AddComponent<engine::ParticleSystem>(); });
    if (!assets.commonDieAudio.audioClip) assets.commonDieAudio = game::SoundOfClip("EnemyDie", 0.8f);
    if (!assets.lootPrefab)
        assets.lootPrefab = engine::Prototype::Make("Loot", [](engine::SceneObject& o) {
            auto& loot = o.AddComponent<game::Loot>();
            loot.spriteRenderer = &o.AddComponent<engine::SpriteRenderer>();
            loot.getAudio = game::SoundOfClip("LootGet", 0.4f);
        });
    const int walls = assets.KillBulletGround;  // bullets end at the level's walls and boxes
    if (!assets.bulletPrefab)
        assets.bulletPrefab = engine::Prototype::Make("Bullet", [walls](engine::SceneObject& o) {
            o.SetLayer(kBulletLayer);
            auto& bullet = o.AddComponent<game::BulletBehavior>();
            bullet.blockLayer = walls;
            auto& body = o.AddComponent<engine::SphereCollider>();
            body.radius = 0.1f;
            body.isTrigger = true;
            engine::SceneObject& child = o.scene().CreateObject("Attack", &o.transform());
            child.SetLayer(kBulletLayer);
            auto& sphere = child.AddComponent<engine::SphereCollider>();
            sphere.radius = 0.3f;
            auto& area = child.AddComponent<game::AttackObject>();
            area.attackRangeSphere = &sphere;
            bullet.attackObject = &area;
        });
}

// The shape of an attack area. The area reads it for its own test; switched off, it takes no part in
// the physics, where a hundred enemies' areas would raise trigger events that nothing listens to.
engine::SphereCollider& AreaShape(engine::SceneObject& o, float radius) {
    auto& sphere = o.AddComponent<engine::SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = true;
    sphere.SetEnabled(false);
    return sphere;
}

// The area of a melee swing, a child of the enemy centred on it: the models turn by mirroring, which
// an area in front of the enemy would not follow. Its radius reaches a player standing at the distance
// where the tree starts the swing.
game::AttackObject& Claw(engine::Scene& scene, game::EnemyActor& enemy, float radius, float delay) {
    engine::SceneObject& o = scene.CreateObject("Claw", &enemy.transform());
    auto& area = o.AddComponent<game::AttackObject>();
    area.attackRangeSphere = &AreaShape(o, radius);
    area.attackDelay = delay;
    area.actor = &enemy;
    area.attackAudio = game::SoundOfClip("EnemySwing", 0.3f);
    return area;
}

}  // namespace

game::EnemyActor& BuildEnemy(engine::Scene& scene, game::GM& gm, EnemyKind kind, const std::string& name,
                             engine::Vector3 at) {
    const KindData& data = DataOf(kind);
    engine::SceneObject& o = scene.CreateObject(name);
    o.SetLayer(gm.usefulAssets.hitLayerInt);
    o.transform().SetPosition(at + engine::Vector3{0, 1, 0});
    auto& mover = o.AddComponent<engine::CharacterController>();
    mover.radius = 0.4f;
    auto& agent = o.AddComponent<engine::NavMeshAgent>();
    auto& value = o.AddComponent<game::ActorValue>();
    value.group = game::Group::Enemy;
    value.maxHealth = data.maxHealth;
    value.damage = data.damage;
    value.moveSpeed = data.moveSpeed;
    value.bulletSpeed = 8;
    value.bulletLifeDistance = 15;
    auto& blackboard = o.AddComponent<engine::Blackboard>();
    blackboard.AddVariable("selfActor", nullptr);
    blackboard.AddVariable("initPosition", engine::Vector3{});
    const game::ActorBase* player = game::PlayerOf(gm);
    blackboard.AddVariable<engine::SceneObject*>("player", player ? &player->gameObject() : nullptr);
    auto& owner = o.AddComponent<engine::BehaviourTreeOwner>();

    auto& enemy = o.AddComponent<game::EnemyActor>();
    enemy.actorValue = &value;
    enemy.isBoss = data.boss;
    enemy.lookAtVelocity = true;
    enemy.dayDropConfigs = data.day;
    enemy.nightDropConfigs = data.night;
    auto& controller = o.AddComponent<game::EnemyController>();
    controller.characterController = &mover;
    controller.aiPath = &agent;
    controller.behaviorTree = &owner;
    controller.behaviorTreeDay = engine::BehaviourTree::Load(std::string("AI/") + data.trees + "_Day.json");
    controller.behaviorTreeNight =
        engine::BehaviourTree::Load(std::string("AI/") + data.trees + "_Night.json");
    enemy.actorController = &controller;

    game::ActorRenderer& day = Model(scene, o.transform(), "DayModel");
    game::ActorRenderer& night = Model(scene, o.transform(), "NightModel");
    enemy.actorRenderer = &day;
    auto& models = o.AddComponent<game::DayNightObjForEnemy>();
    models.dayGo = &day.gameObject();
    models.nightGo = &night.gameObject();
    models.actor = &enemy;
    models.dayRenderer = &day;
    models.nightRenderer = &night;

    engine::SceneObject& bar = scene.CreateObject("HpBar", &o.transform());
    bar.transform().SetLocalPosition({0, 2.4f, 0});
    enemy.hpBar = &scene.CreateObject("Fill", &bar.transform()).AddComponent<engine::BarImage>();
    engine::SceneObject& warning = scene.CreateObject("Warning", &o.transform());
    warning.transform().SetLocalPosition({0, 2.8f, 0});
    auto& warningAnim = warning.AddComponent<engine::Animator>();
    warningAnim.runtimeAnimatorController = WarningController();
    enemy.warningAnim = &warningAnim;

    switch (kind) {
        case EnemyKind::Melee:
            blackboard.AddVariable<game::AttackObject*>("attackArea", &Claw(scene, enemy, 1.5f, 0.15f));
            break;
        case EnemyKind::Boss:
            blackboard.AddVariable<game::AttackObject*>("attackArea", &Claw(scene, enemy, 1.8f, 0.2f));
            break;
        case EnemyKind::Gunner: {
            engine::SceneObject& g = scene.CreateObject("Gun", &o.transform());
            // At the height of the player's body: a shot flies level, so a gun held higher shoots over it.
            g.transform().SetLocalPosition({0, 0, 0});
            auto& gun = g.AddComponent<game::GunBehavior>();
            engine::SceneObject& muzzle = scene.CreateObject("Muzzle", &g.transform());
            muzzle.transform().SetLocalPosition({0, 0, 0.5f});
            gun.gunPoints.emplace_back(&muzzle.AddComponent<game::GunPoint>());
            blackboard.AddVariable<game::GunBehavior*>("gun", &gun);
            break;
        }
        case EnemyKind::Sky: {
            // The landing marker stands apart from the enemy: it follows the player.
            engine::SceneObject& marker = scene.CreateObject(name + "_SkyMarker");
            engine::SceneObject& bg = scene.CreateObject("Bg", &marker.transform());
            scene.CreateObject("Range", &bg.transform());
            auto& slam = marker.AddComponent<game::AttackObject>();
            slam.attackRangeSphere = &AreaShape(marker, 2);
            slam.actor = &enemy;
            slam.attackAudio = game::SoundOfClip("SkySlam", 0.6f);
            marker.AddComponent<engine::CameraImpulseSource>();
            engine::SceneObject& efx = scene.CreateObject("Efx", &o.transform());
            efx.AddComponent<engine::ParticleSystem>();
            efx.SetActive(false);
            blackboard.AddVariable<engine::Transform*>("skyMarker", &marker.transform());
            blackboard.AddVariable<engine::Transform*>("skyEfx", &efx.transform());
            break;
        }
    }
    return enemy;
}

void BuildNavigation(engine::Scene& scene) {
    auto& surface = scene.CreateObject("NavMesh").AddComponent<engine::NavMeshSurface>();
    surface.size = {120, 20, 120};
    surface.settings.agentRadius = 0.4f;
    surface.settings.cellSize = 0.3f;
    surface.Build();
}

void BuildDemoEnemies(engine::Scene& scene, game::GM& gm) {
    game::RegisterEnemyTasks();
    Templates(gm);
    auto& manager = scene.CreateObject("EnemyManager").AddComponent<game::EnemyManager>();
    gm.enemyManager = &manager;
    // East of the start, every enemy stands beyond its night hunting distance and wandering radius
    // from both save points and from the world's path west, so a player reborn at a save point is
    // not set upon at once.
    BuildEnemy(scene, gm, EnemyKind::Melee, "Wolf", {0, 0, 17});
    BuildEnemy(scene, gm, EnemyKind::Melee, "Wolf", {18, 0, -8});
    BuildEnemy(scene, gm, EnemyKind::Gunner, "Archer", {8, 0, 22});
    BuildEnemy(scene, gm, EnemyKind::Sky, "Harpy", {20, 0, 14});
    BuildEnemy(scene, gm, EnemyKind::Boss, "Guardian", {14, 0, 26});
    BuildNavigation(scene);
}

}  // namespace app
