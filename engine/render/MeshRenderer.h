#pragma once
// A mesh renderer: shows its object's mesh with a material. Renderers may share one material; a
// renderer's own material is a copy made on first use, so what is written to it shows on this
// renderer only.

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Scene.h"

namespace engine {

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    // The copy shows what the original shows, with its own copy of the original's own material.
    MeshRenderer(const MeshRenderer& other);

    // The material shared with other renderers (an asset); may be none.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    // Replaces the shared material and drops this renderer's own one.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own material, made on first use from the shared one (an empty one without).
    Material& material();
    bool HasOwnMaterial() const { return own_ != nullptr; }
    // What the renderer shows: its own material when it has one, else the shared one (may be none).
    const Material* ShownMaterial() const { return own_ ? own_.get() : shared_.get(); }

private:
    std::shared_ptr<Material> shared_;
    std::unique_ptr<Material> own_;
};

}  // namespace engine
