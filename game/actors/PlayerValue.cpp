/*
 * Supplies the equipment's commands to the value refresh and adds the dash and combo stats to the
 * actor's field table.
 */
#include "game/actors/PlayerValue.h"

#include "game/actors/PlayerEquipment.h"

namespace game {

const std::vector<ValueChangeCommand>* PlayerValue::GetAllCommand() {
    // The returned pointer is to this one list, so each call replaces what an earlier result
    // showed.
    cmd.clear();
    if (const auto* equipment = GetComponent<PlayerEquipment>()) equipment->AppendEquipmentCommands(cmd);
    return &cmd;
}

const ValueFieldTable& PlayerValue::FieldTable() {
    static const ValueFieldTable table = ExtendFieldTable(
        ActorValue::FieldTable(),
        {DAYNIGHT_VALUE_FIELD(PlayerValue, rushTime), DAYNIGHT_VALUE_FIELD(PlayerValue, rushSpeed),
         DAYNIGHT_VALUE_FIELD(PlayerValue, rushCd), DAYNIGHT_VALUE_FIELD(PlayerValue, attackRange),
         DAYNIGHT_VALUE_FIELD(PlayerValue, attackRate)});
    return table;
}

}  // namespace game
