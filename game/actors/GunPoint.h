#pragma once
// GunPoint: one muzzle of a gun. Its object's world position and rotation are where a bullet starts
// and which way it flies.

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace game {

class GunPoint : public engine::Component {
public:
    engine::Handle<engine::ParticleSystem> shootEfx;  // (editor) the muzzle flash; may be none
};

}  // namespace game
