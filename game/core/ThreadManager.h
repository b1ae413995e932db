#pragma once
// ThreadManager: runs queued callbacks on the main thread at its next per-frame step, and is where a
// failing callback is caught, logged and shown.
//
// Do may be called from any thread (a save writer, a network client): the queue belongs to the
// process and is guarded by a lock, so work handed over while no dispatcher runs waits for the next
// one (the reset registry empties it). Each callback carries its owner; one whose owner has died by
// its turn is dropped. The per-frame step and every callback run on the main thread, which is also
// where owners' lives are read.
//
// Showing the tip panel and counting the failure belong to higher subsystems, which set the two
// hooks below; unset, they do nothing.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/signal/Lifetime.h"

namespace game {

class ThreadManager final : public engine::Component {
public:
    static constexpr bool kUpdates = true;
    // The scene's dispatcher (main thread).
    static ThreadManager* instance() { return instance_; }
    // Queues `func` for the main thread. Any thread; from another thread, pass the owner's life
    // taken on the main thread while the owner was known to live.
    static void Do(const engine::Trackable& owner, std::function<void()> func) {
        Do(owner.Life(), std::move(func));
    }
    static void Do(engine::LifeRef owner, std::function<void()> func);
    // Callbacks waiting for the next per-frame step. Any thread.
    static std::size_t QueuedCount();

    // Opens the panel `panel` with one text argument (set by the UI).
    static std::function<void(const std::string& panel, const std::string& arg)> showPanel;
    // Sends a statistics event with two texts (set by the platform services).
    static std::function<void(const std::string& a, const std::string& b)> sendEvent;

    // The display text of a failure's trace.
    static std::string DisplayText(std::string trace);

protected:
    void Awake() override { instance_ = this; }
    // Runs the queue until it is empty, callbacks queued meanwhile included; after a callback throws,
    // the rest of the queue is dropped.
    void Update() override;
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static ThreadManager* instance_;
};

}  // namespace game
