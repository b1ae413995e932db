#pragma once
// GunBehavior: a ranged actor's gun. Each shot takes the shooter's current values and fires one pooled
// bullet from every muzzle, in list order, each with its own copy of them.

#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/actors/ActorBase.h"
#include "game/actors/Group.h"
#include "game/actors/GunPoint.h"

namespace game {

class GunBehavior : public engine::Component {
public:
    // What a bullet carries, copied whole into it at each shot.
    struct BulletValue {
        float damage = 0;
        float speed = 0;         // units per second of scaled time
        float size = 1;          // uniform scale of the bullet
        float lifeDistance = 0;  // units; the bullet ends once it has flown farther
        Group group = Group::Friendly;
        std::shared_ptr<engine::Prototype> efx;     // the effect that flies with the bullet; may be none
        std::shared_ptr<engine::Prototype> endEfx;  // left for 2 s where the bullet ends; may be none
        bool canPass = false;                       // flies on through the actors it hits
    };

    std::vector<engine::Handle<GunPoint>> gunPoints;  // (editor) the muzzles
    std::shared_ptr<engine::Prototype> bulletEfx;     // (editor)
    std::shared_ptr<engine::Prototype> bulletEndEfx;  // (editor) may be none
    engine::Handle<ActorBase> actor;                  // the shooter, found before the first frame
    BulletValue bulletValue;  // (editor) canPass; the rest is written from the shooter and the templates

    // Takes damage, group, bullet speed, size and range from the shooter's values; nothing without one.
    void RefreshValue();
    // Turns the gun in the horizontal plane to face `dir` (a direction with no horizontal part keeps
    // the rotation), then shoots.
    void Shoot(engine::Vector3 dir);
    void Shoot();

protected:
    void Start() override;
};

}  // namespace game
