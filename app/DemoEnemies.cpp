/*
 * Builds enemies from two data tables, checking both in full before the first enemy is made.
 * BuildDemoEnemies directs the order: tree tasks, shared templates, manager, tables, one
 * BuildEnemy per placement, then the navigation mesh. BuildEnemy assembles an object tree and
 * wires its components together by address, so components must stay where they are while others
 * are added. What differs between kinds comes from EnemyKind, and the attack parts reach the
 * behaviour trees through blackboard variables. The game manager is the shared state: its layers
 * and player are read here, and its empty template slots are filled.
 */
#include "app/DemoEnemies.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/DataTables.h"

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeOwner.h"
#include "engine/ai/Blackboard.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SpriteRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/JsonRecord.h"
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

using engine::json::Json;

// A kind without drops has to write [], since a missing list throws. A weight of 0 is accepted, a
// negative one is refused.
std::vector<game::ItemWeight> Drops(const Json& row, const char* name) {
    const Json& list = Member(row, name);
    if (!list.is_array()) throw std::invalid_argument(std::string("\"") + name + "\" is no array");
    std::vector<game::ItemWeight> drops;
    for (const Json& drop : list) drops.emplace_back(TextMember(drop, "id"), NumberMember(drop, "weight", 0));
    return drops;
}

// Throws std::invalid_argument on the first bad member; ReadTable adds the file and the row.
// Members it doesn't ask for are ignored, so a "radius" given to a gun has no effect.
EnemyKind ReadKind(const Json& row) {
    EnemyKind k;
    k.kind = TextMember(row, "kind");
    k.trees = TextMember(row, "trees");
    // A prefix of file names under AI/, never a way out of it.
    if (k.trees.empty() ||
        k.trees.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
            std::string::npos)
        throw std::invalid_argument("\"trees\" is no name of letters, digits and _: \"" + k.trees + "\"");
    // At least 1, so no kind starts without health, while damage and speed may be 0.
    k.maxHealth = NumberMember(row, "maxHealth", 1);
    k.damage = NumberMember(row, "damage", 0);
    k.moveSpeed = NumberMember(row, "moveSpeed", 0);
    k.boss = BoolMember(row, "boss");
    // "attack" is an object inside the row, and the same member readers work on it. Fields its
    // type doesn't use keep their defaults: a gun has radius 0 and delay 0, a slam has delay 0.
    const Json& attack = Member(row, "attack");
    const std::string type = TextMember(attack, "type");
    if (type == "claw") {
        k.attack = EnemyKind::Attack::Claw;
        k.attackRadius = NumberMember(attack, "radius", 0.01f);
        k.attackDelay = NumberMember(attack, "delay", 0);
    } else if (type == "gun") {
        k.attack = EnemyKind::Attack::Gun;
    } else if (type == "sky") {
        k.attack = EnemyKind::Attack::Sky;
        k.attackRadius = NumberMember(attack, "radius", 0.01f);
    } else {
        // An unknown type must throw: otherwise the row would silently keep the default, Claw,
        // with a radius of 0.
        throw std::invalid_argument("the attack \"" + type + "\" is none of \"claw\", \"gun\", \"sky\"");
    }
    k.dayDrops = Drops(row, "dayDrops");
    k.nightDrops = Drops(row, "nightDrops");
    return k;
}

EnemyPlacement ReadPlacement(const Json& row) {
    EnemyPlacement p;
    p.kind = TextMember(row, "kind");
    p.name = TextMember(row, "name");
    if (p.name.empty()) throw std::invalid_argument("the name is empty");
    const Json& at = Member(row, "at");
    // The size is settled before any element is indexed below.
    if (!at.is_array() || at.size() != 3) throw std::invalid_argument("\"at\" is no [x, y, z]");
    float xyz[3];
    for (std::size_t i = 0; i < 3; ++i) {
        // The type test comes first, because get<double> on a text would throw an error that
        // doesn't name "at". The limit is on the absolute value, so -40 passes and 2000000 is
        // refused, which NumberMember with its single lower bound can't express.
        if (!at[i].is_number() || !std::isfinite(at[i].get<double>()) || std::fabs(at[i].get<double>()) > 1e6)
            throw std::invalid_argument("\"at\" is no [x, y, z] of numbers in range");
        xyz[i] = static_cast<float>(at[i].get<double>());
    }
    p.at = {xyz[0], xyz[1], xyz[2]};
    return p;
}

// Built on the first call and then shared by the day and night models of all enemies, so changing
// it through one animator changes it for the others too.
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
        // The second clip takes its name from EnemyActor's own constant, so a rename there carries
        // over to here.
        c->animationClips = {{"Empty", 0}, {game::EnemyActor::kWarningState, 0.5f}};
        return c;
    }();
    return controller;
}

// Called twice per enemy, for day and night. The animator is added before the ActorRenderer, which
// keeps its address.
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
    // Fills empty slots alone, so whatever the level set earlier stays, and a second call makes no
    // new templates.
    game::UsefulAssets& assets = gm.usefulAssets;
    // hitLayerInt is a layer's number and ActorHitLayer a bit mask: number 7 gives 1 << 7 = 128. A
    // mask of 0 counts as not set.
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
    // The bullet template takes the mask as it is at this moment, by value. KillBulletGround
    // therefore has to be set before, as BuildPlayer does with 1 << 8 = 256; a later change
    // doesn't reach the template.
    const int walls = assets.KillBulletGround;  // bullets end at the level's walls and boxes
    if (!assets.bulletPrefab)
        assets.bulletPrefab = engine::Prototype::Make("Bullet", [walls](engine::SceneObject& o) {
            o.SetLayer(kBulletLayer);
            auto& bullet = o.AddComponent<game::BulletBehavior>();
            bullet.blockLayer = walls;
            auto& body = o.AddComponent<engine::SphereCollider>();
            body.radius = 0.1f;
            body.isTrigger = true;
            // The child goes into the scene of the object being filled, since the template
            // function is handed no scene of its own.
            engine::SceneObject& child = o.scene().CreateObject("Attack", &o.transform());
            child.SetLayer(kBulletLayer);
            auto& sphere = child.AddComponent<engine::SphereCollider>();
            // Wider than the body's 0.1: the attack area reads this sphere, while the small one
            // belongs to the bullet itself.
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
    // No local position is set, so the area sits at the enemy's origin, which BuildEnemy puts one
    // unit above its feet.
    engine::SceneObject& o = scene.CreateObject("Claw", &enemy.transform());
    auto& area = o.AddComponent<game::AttackObject>();
    area.attackRangeSphere = &AreaShape(o, radius);
    area.attackDelay = delay;
    area.actor = &enemy;
    area.attackAudio = game::SoundOfClip("EnemySwing", 0.3f);
    return area;
}

}  // namespace

// Compares names exactly, case included, and returns a reference into `kinds`, which is good until
// that vector changes. The first match wins; LoadEnemyTables makes sure there is no second.
const EnemyKind& EnemyTables::Kind(const std::string& kind) const {
    for (const EnemyKind& k : kinds)
        if (k.kind == kind) return k;
    throw std::out_of_range("no enemy kind \"" + kind + "\"");
}

// Kinds are read first because the placements are checked against them. Two empty arrays are valid
// and give a level without enemies; repeated placement names are not refused.
EnemyTables LoadEnemyTables() {
    EnemyTables tables;
    tables.kinds = ReadTable(kEnemyKindsTable, "enemy kinds", ReadKind);
    // Compares each row with those before it, so the later one is reported: with kinds a, b, a the
    // error names row 2 and says the kind is already row 0. Rows count from 0, as in ReadTable.
    for (std::size_t i = 0; i < tables.kinds.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (tables.kinds[j].kind == tables.kinds[i].kind)
                throw TableError(fmt::format("enemy kinds: {} row {}: the kind \"{}\" is already row {}",
                                             TableFile(kEnemyKindsTable), i, tables.kinds[i].kind, j));
    tables.placements = ReadTable(kDemoEnemiesTable, "enemy placements", ReadPlacement);
    for (std::size_t i = 0; i < tables.placements.size(); ++i) {
        try {
            // Called for its exception alone, the result is dropped. Looking the kind up here
            // gives an error with the row, and BuildDemoEnemies can then look it up again without
            // failing.
            tables.Kind(tables.placements[i].kind);
        } catch (const std::out_of_range& e) {
            // Names both files, as the mistake may be in either: a misspelt placement or a kind
            // that was left out.
            throw TableError(fmt::format("enemy placements: {} row {}: {} in {}",
                                         TableFile(kDemoEnemiesTable), i, e.what(),
                                         TableFile(kEnemyKindsTable)));
        }
    }
    return tables;
}

// Expects the manager's hit layer to be set and the player to exist already. The components are
// created first and linked as they appear; the attack parts come last because they point back to
// the finished enemy.
game::EnemyActor& BuildEnemy(engine::Scene& scene, game::GM& gm, const EnemyKind& data,
                             const std::string& name, engine::Vector3 at) {
    engine::SceneObject& o = scene.CreateObject(name);
    o.SetLayer(gm.usefulAssets.hitLayerInt);
    // The origin stands one unit above the feet: feet at y = 0 give y = 1. The local heights below
    // count from there, so the bar at 2.4 hangs 3.4 above the ground.
    o.transform().SetPosition(at + engine::Vector3{0, 1, 0});
    auto& mover = o.AddComponent<engine::CharacterController>();
    // Equal to agentRadius in BuildNavigation. Change them together: with a wider body than the
    // mesh allows for, paths would lead through gaps the enemy can't pass.
    mover.radius = 0.4f;
    auto& agent = o.AddComponent<engine::NavMeshAgent>();
    auto& value = o.AddComponent<game::ActorValue>();
    value.group = game::Group::Enemy;
    value.maxHealth = data.maxHealth;
    value.damage = data.damage;
    value.moveSpeed = data.moveSpeed;
    // The same for all kinds; the table has no members for the bullet's speed and range.
    value.bulletSpeed = 8;
    value.bulletLifeDistance = 15;
    auto& blackboard = o.AddComponent<engine::Blackboard>();
    // Declared with empty values so that the names exist; this function gives them no real ones.
    blackboard.AddVariable("selfActor", nullptr);
    blackboard.AddVariable("initPosition", engine::Vector3{});
    const game::ActorBase* player = game::PlayerOf(gm);
    // Looked up once, here. An enemy built before there is a player gets null, and nothing in this
    // function corrects it later. The explicit type keeps the variable a SceneObject pointer in
    // both cases.
    blackboard.AddVariable<engine::SceneObject*>("player", player ? &player->gameObject() : nullptr);
    auto& owner = o.AddComponent<engine::BehaviourTreeOwner>();

    auto& enemy = o.AddComponent<game::EnemyActor>();
    enemy.actorValue = &value;
    enemy.isBoss = data.boss;
    enemy.lookAtVelocity = true;
    enemy.dayDropConfigs = data.dayDrops;
    enemy.nightDropConfigs = data.nightDrops;
    auto& controller = o.AddComponent<game::EnemyController>();
    controller.characterController = &mover;
    controller.aiPath = &agent;
    controller.behaviorTree = &owner;
    // Both trees go to the controller, together with the owner component, which is given no tree
    // itself here.
    controller.behaviorTreeDay = engine::BehaviourTree::Load(std::string("AI/") + data.trees + "_Day.json");
    controller.behaviorTreeNight =
        engine::BehaviourTree::Load(std::string("AI/") + data.trees + "_Night.json");
    enemy.actorController = &controller;

    game::ActorRenderer& day = Model(scene, o.transform(), "DayModel");
    game::ActorRenderer& night = Model(scene, o.transform(), "NightModel");
    // A starting value: the day model is named even when the level begins by night. The component
    // below gets the actor and both renderers, so it has what it needs to exchange them. Neither
    // model is switched off here.
    enemy.actorRenderer = &day;
    auto& models = o.AddComponent<game::DayNightObjForEnemy>();
    models.dayGo = &day.gameObject();
    models.nightGo = &night.gameObject();
    models.actor = &enemy;
    models.dayRenderer = &day;
    models.nightRenderer = &night;

    engine::SceneObject& bar = scene.CreateObject("HpBar", &o.transform());
    bar.transform().SetLocalPosition({0, 2.4f, 0});
    // The bar's frame and its fill are two objects; the enemy holds the fill.
    enemy.hpBar = &scene.CreateObject("Fill", &bar.transform()).AddComponent<engine::BarImage>();
    engine::SceneObject& warning = scene.CreateObject("Warning", &o.transform());
    warning.transform().SetLocalPosition({0, 2.8f, 0});
    auto& warningAnim = warning.AddComponent<engine::Animator>();
    warningAnim.runtimeAnimatorController = WarningController();
    enemy.warningAnim = &warningAnim;

    // The blackboard names are a contract with the tree files: a claw offers "attackArea", a gun
    // "gun", a slam "skyMarker" and "skyEfx". There is no default case, so a new Attack value
    // needs a branch here as well as in ReadKind, or its enemies come without attack parts.
    switch (data.attack) {
        case EnemyKind::Attack::Claw:
            blackboard.AddVariable<game::AttackObject*>(
                "attackArea", &Claw(scene, enemy, data.attackRadius, data.attackDelay));
            break;
        case EnemyKind::Attack::Gun: {
            engine::SceneObject& g = scene.CreateObject("Gun", &o.transform());
            // At the height of the player's body: a shot flies level, so a gun held higher shoots over it.
            g.transform().SetLocalPosition({0, 0, 0});
            auto& gun = g.AddComponent<game::GunBehavior>();
            engine::SceneObject& muzzle = scene.CreateObject("Muzzle", &g.transform());
            // Half a unit ahead along the gun's own z axis, so the point turns with the gun.
            muzzle.transform().SetLocalPosition({0, 0, 0.5f});
            gun.gunPoints.emplace_back(&muzzle.AddComponent<game::GunPoint>());
            blackboard.AddVariable<game::GunBehavior*>("gun", &gun);
            break;
        }
        case EnemyKind::Attack::Sky: {
            // The landing marker stands apart from the enemy: it follows the player.
            engine::SceneObject& marker = scene.CreateObject(name + "_SkyMarker");
            // Bg and Range carry no components here; the nesting marker, Bg, Range is all that is
            // set up.
            engine::SceneObject& bg = scene.CreateObject("Bg", &marker.transform());
            scene.CreateObject("Range", &bg.transform());
            auto& slam = marker.AddComponent<game::AttackObject>();
            // The shape sits on the marker itself, so the slam's area goes where the marker goes.
            // attackDelay is left at the component's default, as the table has none for a slam.
            slam.attackRangeSphere = &AreaShape(marker, data.attackRadius);
            slam.actor = &enemy;
            slam.attackAudio = game::SoundOfClip("SkySlam", 0.6f);
            marker.AddComponent<engine::CameraImpulseSource>();
            engine::SceneObject& efx = scene.CreateObject("Efx", &o.transform());
            efx.AddComponent<engine::ParticleSystem>();
            // Off as a whole object, so the particles don't show at the start; "skyEfx" gives the
            // tree the transform to reach it by.
            efx.SetActive(false);
            blackboard.AddVariable<engine::Transform*>("skyMarker", &marker.transform());
            blackboard.AddVariable<engine::Transform*>("skyEfx", &efx.transform());
            break;
        }
    }
    return enemy;
}

// Call it once the level's solid objects are in place: the mesh reflects the scene at the moment
// of Build.
void BuildNavigation(engine::Scene& scene) {
    auto& surface = scene.CreateObject("NavMesh").AddComponent<engine::NavMeshSurface>();
    surface.size = {120, 20, 120};
    surface.settings.agentRadius = 0.4f;
    // At 0.3, the 120 unit sides make 400 cells each, 160,000 over the ground. Halving the cell
    // size would make four times as many.
    surface.settings.cellSize = 0.3f;
    // After the settings, which would otherwise not count for this build.
    surface.Build();
}

void BuildDemoEnemies(engine::Scene& scene, game::GM& gm) {
    // Comes before BuildEnemy, which loads the trees made of these tasks.
    game::RegisterEnemyTasks();
    Templates(gm);
    auto& manager = scene.CreateObject("EnemyManager").AddComponent<game::EnemyManager>();
    // Set before the first enemy is built, so the manager can be found through `gm` from then on.
    gm.enemyManager = &manager;
    // The placements keep every enemy east of the start, beyond its night hunting distance and
    // wandering radius from both save points and from the world's path west, so a player reborn at a
    // save point is not set upon at once.
    // Without them the level cannot be played through (the guardian holds the east key): a table that
    // cannot be used ends the start.
    const EnemyTables tables = LoadEnemyTables();
    // The tables are fully checked by now, so a bad last row stops the start before any enemy
    // stands in the scene.
    for (const EnemyPlacement& p : tables.placements)
        BuildEnemy(scene, gm, tables.Kind(p.kind), p.name, p.at);
    // Objects added to the scene after this are not in the mesh until it is built again.
    BuildNavigation(scene);
}

}  // namespace app
