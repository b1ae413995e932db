#pragma once
// PlayerValue: the player's stats: an actor's and the dash and combo ones. Every refresh applies the
// commands of the player's equipment (the PlayerEquipment on this object) before the temporary ones.

#include <vector>

#include "game/actors/ActorValue.h"

namespace game {

class PlayerValue : public ActorValue {
public:
    float rushTime = 0;  // s of scaled time: length of a dash
    float rushSpeed = 0;
    float rushCd = 0;       // s of scaled time: cooldown after a dash
    float attackRange = 1;  // uniform scale of the player's attack areas
    float attackRate = 1;   // multiplies each combo step's attacking time

    // Refills and returns the list of the equipment's commands (empty without equipment).
    const std::vector<ValueChangeCommand>* GetAllCommand() override;

    const ValueFieldTable& Fields() const override { return FieldTable(); }
    static const ValueFieldTable& FieldTable();

private:
    std::vector<ValueChangeCommand> cmd;
};

}  // namespace game
