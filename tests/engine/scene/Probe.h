/*
 * Turns a component's lifecycle callbacks into tagged strings such as gm.Awake, so that a test can
 * compare the order in which the engine ran them.
 */
#pragma once
// A component that records its lifecycle callbacks into a shared recorder.

#include <functional>
#include <string>

#include "engine/scene/Scene.h"
#include "tests/support/TestWorld.h"

namespace testsupport {

class Probe : public engine::Component {
public:
    static constexpr bool kUpdates = true;
    static constexpr bool kLateUpdates = true;
    Recorder* rec = nullptr;
    std::string tag = "p";
    int priority = 0;
    std::function<void(Probe&)> onUpdate;

    int ExecutionPriority() const override { return priority; }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // The hook runs after the note, so whatever it causes is recorded after this probe's own
        // Update entry.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (rec) rec->Add(tag + "." + what);
    }
};

inline Probe& AddProbe(engine::SceneObject& o, Recorder& rec, std::string tag, int priority = 0) {
    // Recorder, tag and priority are set after AddComponent returns, so a callback run inside that
    // call finds no recorder and goes unrecorded.
    auto& p = o.AddComponent<Probe>();
    p.rec = &rec;
    p.tag = std::move(tag);
    p.priority = priority;
    return p;
}

}  // namespace testsupport
