#pragma once
// Haptic feedback. Headless, a played haptic is recorded instead of felt: tests read what was
// played. How each kind feels on a device is the platform's matter. Main thread only.

#include <vector>

namespace engine {

// The haptic kinds, by value.
enum class HapticType : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

namespace Haptics {
void Play(HapticType type);
// The iOS preparation and release of the haptic engine; nothing to do on this platform.
void PrepareIOS();
void ReleaseIOS();

// Every haptic played since the last reset, oldest first.
const std::vector<HapticType>& Played();
void Reset();
}  // namespace Haptics

}  // namespace engine
