/*
 * Tracks playing state and starts; every start goes through StartOne, so an inactive system is
 * neither marked as playing nor counted, while a repeated Play counts again.
 */
#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleSystem::StartOne() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    ++playCount_;
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return StartOne();
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) p->StartOne();
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) {
        playing_ = false;
        return;
    }
    // Passing true includes inactive children, which Play leaves out.
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) StartOne();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
}

}  // namespace engine
