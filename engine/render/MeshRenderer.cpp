/*
 * Clones the shared material on the first material() call and returns that clone until
 * SetSharedMaterial destroys it, so references obtained earlier must not be used after that.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      shared_(other.shared_),
      own_(other.own_ ? std::make_unique<Material>(*other.own_) : nullptr) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    own_.reset();
}

Material& MeshRenderer::material() {
    if (!own_) own_ = shared_ ? std::make_unique<Material>(*shared_) : std::make_unique<Material>();
    return *own_;
}

}  // namespace engine
