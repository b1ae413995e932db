#pragma once
// ThreadManager: runs queued callbacks on the main thread at its next per-frame step, and is where a
// failing callback is caught, logged and shown. Main thread only: Do takes no lock.
//
// Showing the tip panel and counting the failure belong to higher subsystems, which set the two
// hooks below; unset, they do nothing.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace game {

class ThreadManager final : public engine::Component {
public:
    static constexpr bool kUpdates = true;
    static ThreadManager* instance() { return instance_; }
    void Do(std::function<void()> func) { functionList.push_back(std::move(func)); }

    std::vector<std::function<void()>> functionList;

    // Opens the panel `panel` with one text argument (set by the UI).
    static std::function<void(const std::string& panel, const std::string& arg)> showPanel;
    // Sends a statistics event with two texts (set by the platform services).
    static std::function<void(const std::string& a, const std::string& b)> sendEvent;

    // The display text of a failure's trace.
    static std::string DisplayText(std::string trace);

protected:
    void Awake() override { instance_ = this; }
    void Update() override;
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static ThreadManager* instance_;
};

}  // namespace game
