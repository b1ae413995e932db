#pragma once
// ActorValue: the stats of every actor (enemies use it as it is). The defaults are the values that the
// component holds when Init runs: the constructor's, replaced by the scene's.

#include "game/actors/Group.h"
#include "game/actors/ValueBase.h"

namespace game {

class ActorValue : public ValueBase {
public:
    Group group = Group::Friendly;  // an enumeration, so no command changes it
    float maxHealth = 100;
    float damage = 0;  // base damage of the actor's attack areas
    float moveSpeed = 0;
    float beatBackTime = 0.1f;   // s of scaled time: knock-back window after an accepted hit
    float behitInvincible = 0;   // s of scaled time after an accepted hit in which hits are refused
    float behitDamageScale = 1;  // multiplies the damage taken
    float bulletSize = 1;
    float bulletSpeed = 5;
    float bulletLifeDistance = 20;

    const ValueFieldTable& Fields() const override { return FieldTable(); }
    static const ValueFieldTable& FieldTable();
};

}  // namespace game
