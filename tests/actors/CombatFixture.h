#pragma once
// A scene with a game manager and its pools, the shared damage-number and bullet templates, and
// builders of actors, attack areas and guns. Actors stand on the hit layer with one small sphere
// collider; areas and bullets stay off it and off the walls' layer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/DamageNumber.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/actors/ActorBase.h"
#include "game/actors/ActorControllerBase.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/AttackObject.h"
#include "game/actors/BulletBehavior.h"
#include "game/actors/EnemyWarning.h"
#include "game/actors/GunBehavior.h"
#include "game/core/GM.h"
#include "tests/support/game/GameTest.h"

namespace combattest {

constexpr int kHitLayer = 7;
constexpr int kWallLayer = 8;
constexpr int kBulletLayer = 9;

class TestActor : public game::ActorBase {
public:
    int deaths = 0;
    void Die() override {
        ActorBase::Die();
        ++deaths;
    }
};

class TestEnemy : public TestActor, public game::EnemyWarning {
public:
    int warnings = 0;
    void TriggerWaring() override { ++warnings; }
};

inline engine::AudioClipPtr Clip(const char* name) {
    return std::make_shared<engine::AudioClip>(name, 1.0f);
}

class CombatTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        using Step = game::StartupStep;
        StartRun({.steps = {Step::PoolsAndAudio, Step::ObjectPools, Step::OwnerFlags}},
                 [this](engine::Scene&) {
                     gm->usefulAssets.ActorHitLayer = 1 << kHitLayer;
                     gm->usefulAssets.damageText = damageText;
                     gm->usefulAssets.bulletPrefab = bulletPrefab;
                 });
        Frame();  // the manager's start step: Gaming
    }

    // An initialised actor with a model (a shown renderer and a hidden one) and a controller.
    // `configure` sets the actor's values before Init, as the scene would.
    template <class A = TestActor>
    A& MakeActor(const std::string& name, game::Group group, engine::Vector3 position,
                 const std::function<void(game::ActorValue&)>& configure = {}) {
        engine::SceneObject& o = scene().CreateObject(name);
        o.SetLayer(kHitLayer);
        o.transform().SetPosition(position);
        o.AddComponent<engine::SphereCollider>().radius = 0.1f;
        auto& value = o.AddComponent<game::ActorValue>();
        value.group = group;
        if (configure) configure(value);
        auto& actor = o.AddComponent<A>();
        actor.actorValue = &value;
        actor.actorController = &o.AddComponent<game::ActorControllerBase>();
        engine::SceneObject& model = scene().CreateObject("Model", &o.transform());
        model.AddComponent<engine::MeshRenderer>();
        actor.actorRenderer = &model.AddComponent<game::ActorRenderer>();
        engine::SceneObject& hidden = scene().CreateObject("Hidden", &model.transform());
        hidden.AddComponent<engine::MeshRenderer>();
        hidden.SetActive(false);
        actor.Init();
        return actor;
    }

    // An area with a sphere of `radius` at `position` (world), owned by `owner` (a child of it) or
    // by nobody (a root object that the caller gives a group and damage).
    game::AttackObject& MakeArea(engine::Vector3 position, float radius, game::ActorBase* owner = nullptr) {
        engine::SceneObject& o = scene().CreateObject("Area", owner ? &owner->transform() : nullptr);
        o.transform().SetPosition(position);
        auto& sphere = o.AddComponent<engine::SphereCollider>();
        sphere.radius = radius;
        auto& area = o.AddComponent<game::AttackObject>();
        area.attackRangeSphere = &sphere;
        area.actor = owner;
        area.attackAudio.audioClip = Clip("swing");
        area.hitAudio.audioClip = Clip("hit");
        return area;
    }

    // A gun on a child of `shooter` with one muzzle per local position, each with a muzzle flash.
    game::GunBehavior& MakeGun(game::ActorBase& shooter, const std::vector<engine::Vector3>& muzzles) {
        engine::SceneObject& o = scene().CreateObject("Gun", &shooter.transform());
        auto& gun = o.AddComponent<game::GunBehavior>();
        for (const engine::Vector3& at : muzzles) {
            engine::SceneObject& m = scene().CreateObject("Muzzle", &o.transform());
            m.transform().SetLocalPosition(at);
            m.SetActive(false);  // so that the flash does not play as it is added
            auto& point = m.AddComponent<game::GunPoint>();
            auto& flash = m.AddComponent<engine::ParticleSystem>();
            flash.playOnAwake = false;
            point.shootEfx = &flash;
            m.SetActive(true);
            gun.gunPoints.emplace_back(&point);
        }
        gun.bulletEfx = trail;
        gun.bulletEndEfx = burst;
        return gun;
    }

    // A wall on the walls' layer, or on `layer`.
    engine::BoxCollider& MakeWall(engine::Vector3 position, int layer = kWallLayer) {
        engine::SceneObject& o = scene().CreateObject("Wall");
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = {4, 4, 0.2f};
        return box;
    }

    const engine::DamageNumber& Numbers() const {
        return *damageText->Root().GetComponent<engine::DamageNumber>();
    }
    game::PoolManager& Pools() { return *gm->poolManager; }
    bool Pooled(const engine::Component& c) { return c.transform().Parent() == Pools().poolContainer(); }
    bool Pooled(const engine::SceneObject& o) { return o.transform().Parent() == Pools().poolContainer(); }
    // The live objects named `name`, pooled or not.
    std::vector<engine::SceneObject*> Named(const std::string& name) {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* root : scene().RootObjects()) Collect(*root, name, out);
        return out;
    }
    static float BeHit(const engine::MeshRenderer& r) {
        return r.ShownMaterial() ? r.ShownMaterial()->GetFloat("_BeHit") : 0;
    }

    std::shared_ptr<engine::Prototype> damageText = engine::Prototype::Make(
        "DamageText", [](engine::SceneObject& o) { o.AddComponent<engine::DamageNumber>(); });
    std::shared_ptr<engine::Prototype> trail = engine::Prototype::Make(
        "Trail", [](engine::SceneObject& o) { o.AddComponent<engine::ParticleSystem>(); });
    std::shared_ptr<engine::Prototype> burst = engine::Prototype::Make(
        "Burst", [](engine::SceneObject& o) { o.AddComponent<engine::ParticleSystem>(); });
    // The bullet: a small trigger on the bullet's layer, and its attack area on a child on that layer.
    std::shared_ptr<engine::Prototype> bulletPrefab =
        engine::Prototype::Make("Bullet", [](engine::SceneObject& o) {
            o.SetLayer(kBulletLayer);
            auto& bullet = o.AddComponent<game::BulletBehavior>();
            auto& body = o.AddComponent<engine::SphereCollider>();
            body.radius = 0.05f;
            body.isTrigger = true;
            engine::SceneObject& child = o.scene().CreateObject("Attack", &o.transform());
            child.SetLayer(kBulletLayer);
            auto& sphere = child.AddComponent<engine::SphereCollider>();
            sphere.radius = 0.25f;
            auto& area = child.AddComponent<game::AttackObject>();
            area.attackRangeSphere = &sphere;
            bullet.attackObject = &area;
            bullet.blockLayer = 1 << kWallLayer;
        });

private:
    static void Collect(engine::SceneObject& o, const std::string& name,
                        std::vector<engine::SceneObject*>& out) {
        if (o.name() == name) out.push_back(&o);
        for (engine::Transform* child : o.transform().Children()) Collect(child->gameObject(), name, out);
    }
};

}  // namespace combattest
