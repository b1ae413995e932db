#pragma once
// Steps of the input update that live with the types they update (engine/input only).

namespace engine::detail {
// After the devices latched: player-input components follow the device in use.
void UpdatePlayerInputs();
// The facility-wide user notification forgets its listeners (tests).
void ResetInputUsers();
// Then every enabled action map reads its controls.
void UpdateEnabledActionMaps();
}  // namespace engine::detail
