#pragma once
// HitMessage: one hit, made by an attack area for each actor it reaches and kept by the actor that
// accepts it as its last hit.

#include "engine/scene/Math.h"
#include "game/actors/Group.h"

namespace game {

struct HitMessage {
    float damage = 0;                 // as sent; the target scales what it loses
    engine::Vector3 direction;        // target position - attacker position, y = 0, not normalised
    Group faction = Group::Friendly;  // the attacker's group
};

}  // namespace game
