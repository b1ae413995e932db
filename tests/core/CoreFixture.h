#pragma once
// A scene with a bare game manager and the core services that the start-up makes for it.

#include <memory>
#include <string>

#include "game/core/GM.h"
#include "tests/support/TestWorld.h"

namespace coretest {

class FakeSettings : public game::ISettingView {
public:
    std::string language = "cn";
    double sound = 1, music = 1;
    const std::string& Language() const override { return language; }
    double SoundVolume() const override { return sound; }
    double MusicVolume() const override { return music; }
};

class CoreTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        LoadScene([this](engine::Scene& s) {
            gm = &s.CreateObject("GM").AddComponent<game::GM>();
            gm->hideHud = std::make_unique<game::MultiBool>();
            gm->hideInputCanvas = std::make_unique<game::MultiBool>();
        });
        gm->poolManagerForClassList = std::make_unique<game::PoolManagerForClassList>();
        gm->poolManagerForClassList->Init();
        gm->audioManager = std::make_unique<game::AudioManager>();
        gm->audioManager->Init();
        Frame();  // the start step: Gaming
    }
    game::GM* gm = nullptr;
};

}  // namespace coretest
