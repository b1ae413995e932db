#include "engine/input/InputInternal.h"

namespace engine::detail {
void UpdatePlayerInputs() {}
void UpdateEnabledActionMaps() {}
}  // namespace engine::detail
