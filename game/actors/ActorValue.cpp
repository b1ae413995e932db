/*
 * Lists the actor stats that can be looked up as value fields, on top of those of the base class.
 */
#include "game/actors/ActorValue.h"

namespace game {

const ValueFieldTable& ActorValue::FieldTable() {
    // Built once, on the first call, so the returned reference stays valid; a new stat needs an
    // entry here to be in the table.
    static const ValueFieldTable table = ExtendFieldTable(
        ValueBase::FieldTable(),
        {DAYNIGHT_VALUE_FIELD(ActorValue, group), DAYNIGHT_VALUE_FIELD(ActorValue, maxHealth),
         DAYNIGHT_VALUE_FIELD(ActorValue, damage), DAYNIGHT_VALUE_FIELD(ActorValue, moveSpeed),
         DAYNIGHT_VALUE_FIELD(ActorValue, beatBackTime), DAYNIGHT_VALUE_FIELD(ActorValue, behitInvincible),
         DAYNIGHT_VALUE_FIELD(ActorValue, behitDamageScale), DAYNIGHT_VALUE_FIELD(ActorValue, bulletSize),
         DAYNIGHT_VALUE_FIELD(ActorValue, bulletSpeed),
         DAYNIGHT_VALUE_FIELD(ActorValue, bulletLifeDistance)});
    return table;
}

}  // namespace game
