/*
 * Collects impulses and sums what is left of them; expired ones are erased only when a new one
 * arrives, so the sum must skip them itself.
 */
#include "engine/render/CameraRig.h"

#include "engine/time/Time.h"

namespace engine {

void CameraRig::AddImpulse(const CameraImpulse& impulse) {
    const double now = Time::unscaledTime();
    std::erase_if(impulses_, [now](const CameraImpulse& i) { return now >= i.startTime + i.duration; });
    impulses_.push_back(impulse);
}

Vector3 CameraRig::ImpulseShake() const {
    const double now = Time::unscaledTime();
    Vector3 shake;
    for (const CameraImpulse& i : impulses_) {
        const double left = i.startTime + i.duration - now;
        if (left <= 0 || i.duration <= 0) continue;
        // With 0.05 s left of 0.2 s, a quarter of the velocity counts.
        shake += i.velocity * static_cast<float>(left / i.duration);
    }
    return shake;
}

}  // namespace engine
