#include "app/DemoWorld.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/actors/AttackObject.h"
#include "game/items/BagSystem.h"
#include "game/screens/DialogueOverlay.h"
#include "game/world/BigDoor.h"
#include "game/world/CheckItemToggle.h"
#include "game/world/DayNightObj.h"
#include "game/world/Gear.h"
#include "game/world/GroundSpike.h"
#include "game/world/InteractiveObject.h"
#include "game/world/RotateTowardsDirection.h"
#include "game/world/SaveBuild.h"
#include "game/world/SaveBuildManager.h"
#include "game/world/StoryDialogues.h"
#include "game/world/SunMoonToggle.h"
#include "game/world/TriggerDialogue.h"
#include "game/world/littleDoor.h"

namespace app {

namespace {

using engine::Scene;
using engine::SceneObject;
using engine::Vector3;

constexpr int kWallLayer = 8;  // the level's walls, as the ground's boxes

SceneObject& Object(Scene& scene, const std::string& name, Vector3 at, engine::Transform* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    if (parent)
        o.transform().SetLocalPosition(at);
    else
        o.transform().SetPosition(at);
    return o;
}

engine::BoxCollider& Box(SceneObject& o, Vector3 size, bool trigger) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

// A solid wall piece with its model.
void Wall(Scene& scene, Vector3 at, Vector3 size) {
    SceneObject& wall = Object(scene, "Wall", at);
    wall.SetLayer(kWallLayer);
    Box(wall, size, false);
    wall.AddComponent<engine::MeshRenderer>();
}

// A wall along x = `x` from z0 to z1 (z0 < z1), a unit thick, its ends reaching half a unit further so
// that walls meeting at a corner close it.
void WallAlongZ(Scene& scene, float x, float z0, float z1) {
    Wall(scene, {x, 1, (z0 + z1) / 2}, {1, 2, z1 - z0 + 1});
}
// A wall along z = `z` from x0 to x1 (x0 < x1), as above.
void WallAlongX(Scene& scene, float z, float x0, float x1) {
    Wall(scene, {(x0 + x1) / 2, 1, z}, {x1 - x0 + 1, 2, 1});
}
// A wall along x = `x` from z0 to z1 with an opening of kDoorWidth centred on `doorZ`, which a door
// fills.
void WallWithOpening(Scene& scene, float x, float z0, float z1, float doorZ) {
    constexpr float half = world::kDoorWidth / 2;
    Wall(scene, {x, 1, (z0 + doorZ - half) / 2 - 0.25f}, {1, 2, doorZ - half - z0 + 0.5f});
    Wall(scene, {x, 1, (doorZ + half + z1) / 2 + 0.25f}, {1, 2, z1 - doorZ - half + 0.5f});
}

// What the player uses with the interact action: a trigger of `size` on `o`.
game::InteractiveObject& Usable(SceneObject& o, Vector3 size) {
    Box(o, size, true);
    return o.AddComponent<game::InteractiveObject>();
}

// A save point, used with the interact action.
void SavePoint(Scene& scene, const std::string& name, Vector3 at, Vector3 reach, int sortOrder) {
    SceneObject& o = Object(scene, name, at);
    auto& point = o.AddComponent<game::SaveBuild>();
    point.sortOrder = sortOrder;
    game::SaveBuild* p = &point;
    Usable(o, reach).interactiveEvent.Add(point, [p] { p->Interactive(); });
    Object(scene, "Model", {}, &o.transform()).AddComponent<engine::MeshRenderer>();
}

// Marks the items lying on the ground.
class GroundItem final : public engine::Component {};

// An item lying on the ground: walking onto it puts it in the bag, once in the game's life (the taken
// state is kept in the world state).
SceneObject& Pickup(Scene& scene, const std::string& name, const std::string& itemId, Vector3 at) {
    SceneObject& o = Object(scene, name, at);
    o.AddComponent<GroundItem>();
    Box(o, {1.2f, 2, 2.4f}, true);
    auto& pickup = o.AddComponent<game::TriggerDialogue>();
    pickup.startEvent.Add(pickup, [itemId] {
        if (game::BagBase* bag = game::GM::ins && game::GM::ins->bagSystem
                                     ? game::GM::ins->bagSystem->GetContainer("Bag")
                                     : nullptr)
            bag->AddItem(itemId, 1);
    });
    Object(scene, "Model", {0, 0.5f, 0}, &o.transform()).AddComponent<engine::MeshRenderer>();
    return o;
}

// A two-leaf door named `name` filling the opening at `at`, and its lock `lockName`, `lockOffset` from
// the door on the side the player comes from, that takes `keyId`.
void KeyDoor(Scene& scene, const std::string& name, const std::string& lockName, Vector3 at,
             Vector3 lockOffset, const std::string& keyId) {
    SceneObject& doorObject = Object(scene, name, at + Vector3{0, 1, 0});
    doorObject.SetLayer(kWallLayer);
    auto& door = doorObject.AddComponent<game::BigDoor>();
    door.boxCollider = &Box(doorObject, {1, 2, world::kDoorWidth}, false);
    for (const auto& [leaf, z] : {std::pair{"Leaf1", -0.6f}, std::pair{"Leaf2", 0.6f}}) {
        SceneObject& o = Object(scene, leaf, {0, 0, z}, &doorObject.transform());
        o.AddComponent<engine::MeshRenderer>();
        (z < 0 ? door.doorTrans1 : door.doorTrans2) = &o.transform();
    }

    SceneObject& lockObject = Object(scene, lockName, at + lockOffset);
    auto& lock = lockObject.AddComponent<game::CheckItemToggle>();
    lock.itemId = keyId;
    lock.removeItem = true;
    game::BigDoor* d = &door;
    lock.onEvent.Add(door, [d] { d->Open(); });
    game::CheckItemToggle* l = &lock;
    Usable(lockObject, {1.4f, 2, world::kDoorWidth}).interactiveEvent.Add(lock, [l] { l->Interactive(); });
}

// The field's bounds: the big door's wall on the west, whose door the west key opens, the south and
// north bounds, and on the east the wall whose gate the east key (the guardian's) opens into the east
// court.
void FieldBounds(Scene& scene) {
    using namespace world;
    WallWithOpening(scene, kBigDoorAt.x, kFieldSouth, kFieldNorth, kBigDoorAt.z);
    KeyDoor(scene, "BigDoor", "DoorLock", kBigDoorAt, {1.2f, 0, 0}, kKeyId);
    WallAlongX(scene, kFieldSouth, kBigDoorAt.x, kFieldEast);
    WallAlongX(scene, kFieldNorth, kBigDoorAt.x, kFieldEast);
    WallWithOpening(scene, kFieldEast, kFieldSouth, kFieldNorth, kEastDoorAt.z);
    KeyDoor(scene, "EastDoor", "EastDoorLock", kEastDoorAt, {-1.2f, 0, 0}, kEastKeyId);
    WallAlongX(scene, kEastCourtSouth, kFieldEast, kEastCourtEast);
    WallAlongX(scene, kEastCourtNorth, kFieldEast, kEastCourtEast);
    WallAlongZ(scene, kEastCourtEast, kEastCourtSouth, kEastCourtNorth);
}

// The west wing behind the big door: the court, the gate's wall across it, and the camp, whose back
// wall is the wing's west bound.
void WingBounds(Scene& scene) {
    using namespace world;
    WallAlongX(scene, kWingSouth, kWingWest, kBigDoorAt.x);
    WallAlongX(scene, kWingNorth, kWingWest, kBigDoorAt.x);
    WallAlongZ(scene, kWingWest, kWingSouth, kWingNorth);
    WallWithOpening(scene, kGateAt.x, kWingSouth, kWingNorth, kGateAt.z);
}

// A switch for one time of day; its lamp burns while it is on.
game::SunMoonToggle& Switch(Scene& scene, const std::string& name, Vector3 at, bool isSun) {
    SceneObject& o = Object(scene, name, at);
    auto& toggle = o.AddComponent<game::SunMoonToggle>();
    toggle.isSun = isSun;
    SceneObject& lamp = Object(scene, "Lamp", {0, 1.5f, 0}, &o.transform());
    toggle.isOnParticle = &lamp.AddComponent<engine::ParticleSystem>();
    toggle.changeStateAudio.audioClip = std::make_shared<engine::AudioClip>("SwitchChange", 0.3f);
    toggle.errorTimeAudio.audioClip = std::make_shared<engine::AudioClip>("SwitchError", 0.3f);
    game::SunMoonToggle* t = &toggle;
    Usable(o, {1.4f, 2, 2.4f}).interactiveEvent.Add(toggle, [t] { t->Interactive(); });
    Object(scene, "Model", {}, &o.transform()).AddComponent<engine::MeshRenderer>();
    return toggle;
}

// The gate in the second wall, a panel that sinks into the floor, and the day switch before it, which
// stays on once on.
void DayGate(Scene& scene) {
    SceneObject& gateObject = Object(scene, "Gate", world::kGateAt);
    auto& gate = gateObject.AddComponent<game::littleDoor>();
    SceneObject& panel = Object(scene, "Panel", {0, game::littleDoor::kClosedY, 0}, &gateObject.transform());
    panel.SetLayer(kWallLayer);
    Box(panel, {1, 3, world::kDoorWidth}, false);  // goes down with the panel
    panel.AddComponent<engine::MeshRenderer>();
    gate.doorTrans = &panel.transform();

    game::SunMoonToggle& sun = Switch(scene, "SunSwitch", world::kGateAt + Vector3{1, 0, 0}, true);
    sun.canTurnOff = false;
    game::littleDoor* g = &gate;
    sun.onEvent.Add(gate, [g] { g->Open(); });
}

// The night switch in the court between the walls; "火种" lies beside it while it is on.
void NightSwitchAndFire(Scene& scene) {
    SceneObject& fire = Pickup(scene, "FirePickup", world::kFireId, world::kFireAt);
    fire.SetActive(false);
    game::SunMoonToggle& moon = Switch(scene, "MoonSwitch", world::kFireAt + Vector3{0, 0, 2}, false);
    SceneObject* f = &fire;
    moon.onEvent.Add(*f, [f] { f->SetActive(true); });
    moon.offEvent.Add(*f, [f] { f->SetActive(false); });
}

// Spikes in the court's south corner: a warning, then a strike at what stands on them.
void Spikes(Scene& scene) {
    SceneObject& o = Object(scene, "GroundSpike", {-11.5f, 0, -4});
    Box(o, {2, 1, 2}, true);
    auto& spike = o.AddComponent<game::GroundSpike>();
    spike.attackCd = 2;
    spike.waitTime = 0.6f;
    auto& anim = o.AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "GroundSpike";
    controller->animationClips = {
        {"Idle", 1, true}, {game::GroundSpike::kWarnState, 0.6f}, {game::GroundSpike::kStrikeState, 0.4f}};
    anim.runtimeAnimatorController = controller;
    spike.anim = &anim;
    o.AddComponent<engine::MeshRenderer>();

    SceneObject& areaObject = Object(scene, "Attack", {0, 0.5f, 0}, &o.transform());
    auto& area = areaObject.AddComponent<game::AttackObject>();
    area.attackRange = &Box(areaObject, {2, 1, 2}, true);
    area.group = game::Group::Enemy;
    area.damage = 20;
    spike.attackObject = &area;
}

// The gear running on its rail along the court's south side; it cuts what it touches.
void GearOnRail(Scene& scene) {
    SceneObject& o = Object(scene, "Gear", {-11.5f, 0.5f, -7});
    auto& gear = o.AddComponent<game::Gear>();
    gear.time = 2;
    gear.A = &Object(scene, "A", {1.5f, 0, 0}, &o.transform()).transform();
    gear.B = &Object(scene, "B", {-1.5f, 0, 0}, &o.transform()).transform();
    SceneObject& chilun = Object(scene, "Chilun", {}, &o.transform());
    chilun.AddComponent<engine::MeshRenderer>();
    auto& cut = chilun.AddComponent<game::AttackObject>();
    cut.attackRangeSphere = &chilun.AddComponent<engine::SphereCollider>();
    cut.attackRangeSphere->radius = 0.8f;
    cut.group = game::Group::Enemy;
    cut.damage = 15;
    cut.updateAttack = true;
    gear.Chilun = &chilun.transform();
    SceneObject& rail = Object(scene, "Rail", {}, &o.transform());
    rail.AddComponent<engine::MeshRenderer>();
    gear.Rail = &rail.transform();
}

// A watcher in the court that keeps turning to face the player.
void Watcher(Scene& scene) {
    SceneObject& o = Object(scene, "Watcher", {-11.5f, 0, -1.8f});
    o.AddComponent<engine::MeshRenderer>();
    o.AddComponent<game::RotateTowardsDirection>().rotationSpeed = 120;
}

// Trees that are green by day and bare by night.
void Trees(Scene& scene) {
    const Vector3 trees[] = {{-2, 0, -3}, {-6, 0, 3.5f}, {-16, 0, 4}};
    for (const Vector3& at : trees) {
        SceneObject& o = Object(scene, "Tree", at);
        auto& tree = o.AddComponent<game::DayNightObj>();
        SceneObject& day = Object(scene, "Day", {}, &o.transform());
        day.AddComponent<engine::MeshRenderer>();
        SceneObject& night = Object(scene, "Night", {}, &o.transform());
        night.AddComponent<engine::MeshRenderer>();
        tree.dayGo = &day;
        tree.nightGo = &night;
    }
}

}  // namespace

bool IsGroundItem(const engine::SceneObject& o) {
    return o.GetComponent<GroundItem>() != nullptr;
}

void BuildWorld(Scene& scene, game::GM& gm) {
    SavePoint(scene, game::SaveBuildManager::kStartName, world::kStartPoint, {2, 2, 1.2f}, 0);
    game::StoryDialogues::Build(scene, gm, world::kOpeningAt, {2, 2, 4});
    Pickup(scene, "KeyPickup", world::kKeyId, world::kKeyAt);
    FieldBounds(scene);
    WingBounds(scene);
    NightSwitchAndFire(scene);
    Spikes(scene);
    GearOnRail(scene);
    Watcher(scene);
    Trees(scene);
    DayGate(scene);
    SavePoint(scene, world::kCampName, world::kCampPoint, {3, 2, 3}, 1);

    // Every dialogue shows on a canvas of its own, above every panel of the main canvas.
    game::BuildDialogueCanvas(scene);
}

}  // namespace app
