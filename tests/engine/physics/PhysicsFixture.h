#pragma once
// Shared pieces of the physics tests: a live test scene with helpers that place colliders, and a
// component that records the trigger events it hears.

#include <functional>
#include <string>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace physicstest {

class TriggerRecorder : public engine::Component, public engine::TriggerListener {
public:
    testsupport::Recorder* rec = nullptr;
    std::string tag;
    std::function<void(engine::Collider&)> onEnter;

    void OnTriggerEnter(engine::Collider& other) override {
        Note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(engine::Collider& other) override { Note("stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("exit", other); }

private:
    void Note(const char* what, engine::Collider& other) {
        rec->Add(tag + " " + what + " " + other.gameObject().name() + (other.IsAlive() ? "" : " (gone)"));
    }
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    PhysicsTest() { LoadScene(); }

    engine::SceneObject& Place(const std::string& name, engine::Vector3 position) {
        engine::SceneObject& o = scene().CreateObject(name);
        o.transform().SetPosition(position);
        return o;
    }
    engine::BoxCollider& Box(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                             bool trigger = false) {
        auto& box = Place(name, position).AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    engine::SphereCollider& Sphere(const std::string& name, engine::Vector3 position, float radius,
                                   bool trigger = false) {
        auto& sphere = Place(name, position).AddComponent<engine::SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = trigger;
        return sphere;
    }
    // Radius 0.5 and height 2 around the object's position: it rests on the ground at y = 1.
    engine::CharacterController& Mover(const std::string& name, engine::Vector3 position) {
        return Place(name, position).AddComponent<engine::CharacterController>();
    }
    TriggerRecorder& Listen(engine::SceneObject& o, const std::string& tag) {
        auto& r = o.AddComponent<TriggerRecorder>();
        r.rec = &rec;
        r.tag = tag;
        return r;
    }
    // One frame of exactly one fixed step.
    void Step() { Frame(engine::Time::fixedDeltaTime); }

    // Names of the colliders' objects, in the order given.
    static std::vector<std::string> NamesOf(const std::vector<engine::Collider*>& found) {
        std::vector<std::string> names;
        for (engine::Collider* c : found) names.push_back(c->gameObject().name());
        return names;
    }
};

using Names = std::vector<std::string>;

}  // namespace physicstest
