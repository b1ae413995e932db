#pragma once
// A scene with a bare game manager and the core services that the start-up makes for it.

#include <memory>
#include <string>

#include "game/core/GM.h"
#include "tests/support/game/GameTest.h"

namespace coretest {

class FakeSettings : public game::ISettingView {
public:
    std::string language = "cn";
    double sound = 1, music = 1;
    const std::string& Language() const override { return language; }
    double SoundVolume() const override { return sound; }
    double MusicVolume() const override { return music; }
};

class CoreTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        StartRun({.steps = {game::StartupStep::PoolsAndAudio, game::StartupStep::OwnerFlags}});
        Frame();  // the start step: Gaming
    }
};

}  // namespace coretest
