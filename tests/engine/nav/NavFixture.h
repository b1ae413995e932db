#pragma once
// Shared pieces of the navigation tests: a live scene whose ground is covered by a navigation surface
// of 20 x 20 units around the origin, and helpers that place solids and agents.

#include <cmath>
#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "tests/support/TestWorld.h"

namespace navtest {

class NavTest : public testsupport::EngineTest {
protected:
    NavTest() { Reload(); }

    // A fresh scene with an unbuilt surface of 20 x 10 x 20 units centred on the origin.
    void Reload() {
        LoadScene();
        surface = &scene().CreateObject("Level").AddComponent<engine::NavMeshSurface>();
        surface->size = {20, 10, 20};
    }
    engine::SceneObject& Place(const std::string& name, engine::Vector3 position) {
        engine::SceneObject& o = scene().CreateObject(name);
        o.transform().SetPosition(position);
        return o;
    }
    // A solid box standing on the ground, centred at (x, z) across; `size` is its full size.
    engine::BoxCollider& Box(const std::string& name, float x, float z, engine::Vector3 size) {
        auto& box = Place(name, {x, size.y * 0.5f, z}).AddComponent<engine::BoxCollider>();
        box.size = size;
        return box;
    }
    // A closed pen of walls 0.5 thick and 2 high, 3 x 3 units inside, centred at (x, z).
    void Pen(float x, float z) {
        Box("PenWest", x - 1.75f, z, {0.5f, 2, 4});
        Box("PenEast", x + 1.75f, z, {0.5f, 2, 4});
        Box("PenSouth", x, z - 1.75f, {4, 2, 0.5f});
        Box("PenNorth", x, z + 1.75f, {4, 2, 0.5f});
    }
    // An agent on a mover of radius 0.5 and height 2, standing on the ground at (x, z).
    engine::NavMeshAgent& Agent(const std::string& name, float x, float z, float maxSpeed = 4) {
        engine::SceneObject& o = Place(name, {x, 1, z});
        o.AddComponent<engine::CharacterController>();
        auto& agent = o.AddComponent<engine::NavMeshAgent>();
        agent.maxSpeed = maxSpeed;
        return agent;
    }
    // Steps frames until `done` holds, at most `limit` of them; returns the frames stepped, or -1.
    template <class F>
    int FramesUntil(F done, int limit) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) return i;
            Frame();
        }
        return -1;
    }
    static engine::Vector3 Ground(engine::Vector3 p) { return {p.x, 0, p.z}; }

    engine::NavMeshSurface* surface = nullptr;
};

// Across the ground.
inline float Across(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace navtest
