#pragma once
// InteractiveObject: a trigger volume that the player uses with the interact action. While the object
// named "Player" stands in a trigger collider of this object, this is the player controller's object
// in reach; using it fires `interactiveEvent`, whose listeners the scene sets (a save point, a door, a
// switch).

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/actors/InteractiveObjectBase.h"

namespace game {

class InteractiveObject : public InteractiveObjectBase, public engine::TriggerListener {
public:
    static constexpr const char* kPlayerName = "Player";

    bool isInside = false;  // the player's collider is inside the trigger

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    // While the player is inside, the player forgets this object (nothing once the player is gone).
    void OnDisable() override;
};

}  // namespace game
