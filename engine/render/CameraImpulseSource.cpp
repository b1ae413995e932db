/*
 * Stamps each kick with unscaled time and a duration of at least 0, keeps it as the latest and
 * passes it to each active rig of the scene.
 */
#include "engine/render/CameraImpulseSource.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

void CameraImpulseSource::GenerateImpulse(Vector3 velocity) {
    GenerateImpulseAt(transform().position(), velocity);
}

void CameraImpulseSource::GenerateImpulseAt(Vector3 position, Vector3 velocity) {
    ++count_;
    last_ = {position, velocity, Time::unscaledTime(), std::max(0.0f, impulseDuration)};
    for (CameraRig* rig : scene().FindObjectsOfType<CameraRig>())
        if (rig->isActiveAndEnabled()) rig->AddImpulse(last_);
}

}  // namespace engine
