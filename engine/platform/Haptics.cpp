/*
 * Appends played haptics to one shared log, which a reset empties.
 */
#include "engine/platform/Haptics.h"

#include "engine/platform/ResetRegistry.h"

namespace engine::Haptics {
namespace {
std::vector<HapticType>& Log() {
    static std::vector<HapticType> played;
    return played;
}
const RegisteredReset kReset{[] { Reset(); }};
}  // namespace

void Play(HapticType type) {
    Log().push_back(type);
}
void PrepareIOS() {}
void ReleaseIOS() {}
// A view of the live log; copy it to keep entries past a reset.
const std::vector<HapticType>& Played() {
    return Log();
}
void Reset() {
    Log().clear();
}

}  // namespace engine::Haptics
