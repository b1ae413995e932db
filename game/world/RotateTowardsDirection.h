#pragma once
// RotateTowardsDirection: turns its object about its up axis toward the player, at most
// `rotationSpeed` degrees per second of scaled time; it never tilts an upright object. A player
// straight above or below gives no direction and no turn.

#include "engine/scene/Scene.h"

namespace game {

class RotateTowardsDirection : public engine::Component {
public:
    static constexpr bool kUpdates = true;

    float rotationSpeed = 90;         // (editor) degrees per second of scaled time
    engine::Vector3 targetDirection;  // the last horizontal direction to the player

protected:
    // Faces along the x axis toward the player.
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
