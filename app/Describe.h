#pragma once
// `daynight --describe`: where the demo level's places stand and which widgets a script can reach.
// One line per place, `KIND NAME x,y,z` (save points, switches, locks, doors, pickups, dialogue
// triggers, enemies, traps; world position, x east, z north), then one line per widget of every panel
// template and of the level's canvases, `KIND PATH` (button, slider, toggle, field), PATH as the
// input script's click and type take it.

#include <ostream>

namespace app {

// Builds the demo level without starting it (no save is read or written) and lists it into `out`.
void Describe(std::ostream& out);

}  // namespace app
