/*
 * Keeps a process-wide list of enabled surfaces and bakes a scene's solid colliders into a mesh.
 * Enabling adds a surface to the list, and disabling or destroying it takes it out. Build collects
 * world-space shapes that reach into the box and passes them on with a cache path; For scans the
 * list for the scene's latest built mesh.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

// The surfaces that are active and enabled, in no particular order.
std::vector<NavMeshSurface*>& Active() {
    static std::vector<NavMeshSurface*> surfaces;
    return surfaces;
}

bool Meets(Vector3 lo, Vector3 hi, const Shape& s) {
    const Vector3 a = s.Min(), b = s.Max();
    // The comparisons are inclusive, so a solid that only touches a face of the box counts too.
    return a.x <= hi.x && lo.x <= b.x && a.y <= hi.y && lo.y <= b.y && a.z <= hi.z && lo.z <= b.z;
}

}  // namespace

NavMeshSurface::~NavMeshSurface() {
    // Keeps For from reading a destroyed surface; erasing a pointer that is no longer listed does
    // nothing.
    std::erase(Active(), this);
}

void NavMeshSurface::OnEnable() {
    Active().push_back(this);
}

void NavMeshSurface::OnDisable() {
    std::erase(Active(), this);
}

bool NavMeshSurface::Build() {
    const Vector3 middle = transform().position() + center;
    // Absolute values keep min below max: a size.x of -100 still gives a half of 50.
    const Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    NavMeshSources sources;
    sources.min = middle - half;
    sources.max = middle + half;
    for (const Collider* c : scene().FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger || dynamic_cast<const CharacterController*>(c) ||
            !Physics::InLayerMask(c->gameObject().layer(), layerMask) ||
            c->GetComponentInParent<NavMeshAgent>(true))
            continue;
        const Shape shape = c->WorldShape();
        if (Meets(sources.min, sources.max, shape)) sources.solids.push_back(shape);
    }
    return mesh_.Build(sources, settings, CacheFile());
}

std::string NavMeshSurface::CacheFile() const {
    if (Application::PersistentDataPath().empty()) return {};
    // Named after the surface's place in its scene, so that each surface keeps one file however
    // often its level changes.
    std::string where = scene().name();
    // Runs from the surface up to its root: Floor under Level in scene Arena gives
    // "Arena/Floor/Level".
    for (const Transform* t = &transform(); t; t = t->Parent()) where += "/" + t->gameObject().name();
    // Depends on the bytes alone, so the same place gives the same file name in every run.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : where) h = (h ^ c) * 0x100000001b3ull;
    char name[40];
    std::snprintf(name, sizeof name, "NavMesh-%016llx.bin", static_cast<unsigned long long>(h));
    return Application::PersistentDataPath() + "/" + name;
}

const NavMesh* NavMeshSurface::For(const Scene& scene) {
    const NavMesh* best = nullptr;
    for (const NavMeshSurface* s : Active())
        if (&s->scene() == &scene && s->mesh_.IsBuilt() && (!best || s->mesh_.version() > best->version()))
            best = &s->mesh_;
    return best;
}

}  // namespace engine
