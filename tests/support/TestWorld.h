#pragma once
// Shared fixtures: a clean engine with a live test scene, a log capture, frame stepping with exact
// deltas, and an event recorder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/signal/Lifetime.h"
#include "engine/time/Engine.h"
#include "engine/time/Time.h"

namespace testsupport {

// Binary-exact frame time for tests where a boundary matters.
constexpr float kFrame = 1.0f / 64.0f;

// Records what happened, in order, as short texts.
class Recorder {
public:
    void Add(std::string what) { events_.push_back(std::move(what)); }
    const std::vector<std::string>& Events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<std::string> events_;
};

// Every process-wide store is reset (the reset registry) before and after each test. The test owns
// the callbacks it hands to facilities (`*this` is their owner); as a Trackable its members hide
// engine::IsAlive, so call that one qualified.
class EngineTest : public ::testing::Test, public engine::Trackable {
protected:
    EngineTest();
    ~EngineTest() override;

    // Loads a fresh scene built by `build` (empty when none) and returns it.
    engine::Scene& LoadScene(const std::function<void(engine::Scene&)>& build = {});
    engine::Scene& scene() { return *engine::SceneManager::Active(); }
    void Frames(int count, float delta = kFrame) { engine::Engine::StepFrames(count, delta); }
    void Frame(float delta = kFrame) { engine::Engine::Step(delta); }

    engine::LogCapture log;
    // Outlives the scene, so components may record into it until the engine resets.
    Recorder rec;
    // A fresh, empty persistent data folder for this test, removed afterwards.
    std::string dataDir;
};

}  // namespace testsupport
