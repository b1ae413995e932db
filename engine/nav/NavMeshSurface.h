#pragma once
// The navigation mesh of a level, as scene data: a box (world axes, centred `center` away from its
// object's position; the object's rotation and scale do not apply) whose ground, the plane y = 0, is
// walkable, and whose obstacles are the scene's solid colliders.
//
// Build, called by the level once its objects exist (from its builder or later), reads the scene as it
// is then: every collider on an active object that is enabled, solid (not a trigger), on a layer in
// `layerMask`, not a character mover and not on or under an object that carries a NavMeshAgent (those
// move), and that reaches into the box. The mesh does not follow later changes: build again after an
// obstacle moves or goes (a door that opens).
//
// The agents of a scene use the mesh of its surface that built last and is active and enabled.

#include <cstdint>
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/scene/Scene.h"

namespace engine {

class NavMeshSurface final : public Component {
public:
    NavMeshSurface() = default;
    ~NavMeshSurface() override;
    // A copy has the settings; it builds its own mesh.

    Vector3 center;
    Vector3 size{100, 20, 100};  // full size, world units
    int layerMask = -1;          // all layers
    NavMeshSettings settings;

    // Builds the mesh from the scene now, or loads it from the data folder when it was built there
    // before from the same solids and settings (see NavMesh::Build: a damaged or outdated file is
    // built again and replaced); without a data folder (an empty Application::PersistentDataPath) it
    // builds and keeps nothing. On failure logs why and keeps the mesh it had.
    bool Build();
    const NavMesh& mesh() const { return mesh_; }

    // The mesh the agents of `scene` use; nullptr when it has none.
    static const NavMesh* For(const Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // In the data folder, one per surface by its scene's name and its path there.
    std::string CacheFile() const;

    RunTime<NavMesh> mesh_;
};

}  // namespace engine
