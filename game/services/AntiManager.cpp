/*
 * Hands out a manager that lets play start at once, and keeps the base steps to one run per
 * process through two static flags. A stored preference of 1 marks the base as initialised without
 * its log line.
 */
#include "game/services/AntiManager.h"

#include "engine/io/IoError.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "game/services/IServiceUi.h"

namespace game {

bool AntiManager::isInit = false;
bool AntiManager::isStart = false;

namespace {
const engine::RegisteredReset kReset{[] {
    AntiManager::isInit = false;
    AntiManager::isStart = false;
}};
}  // namespace

// Each call makes a new manager, so subscribers of an earlier one's successEvent do not carry
// over.
std::shared_ptr<AntiManager> AntiManager::GetAntiManager(const std::string&) {
    auto manager = std::make_shared<AntiManagerForNoAnti>();
    manager->Init();
    return manager;
}

void AntiManager::Init() {
    if (engine::PlayerPrefs::GetInt(noNeedAntiKey) == 1) {
        isInit = true;
        return;
    }
    if (isInit) return;
    isInit = true;
    engine::Log::Info("防沉迷 BaseInit");
}

void AntiManager::StartGame() {
    if (isStart) return;
    isStart = true;
    engine::Log::Info("防沉迷 Base StartGame");
}

void AntiManager::ShowMessage(const std::string& mesage) {
    IServiceUi::ShowPanel("TextTipPanel", {mesage});
    engine::Log::Info(mesage);
}

void AntiManager::NoNeedAnti() {
    engine::PlayerPrefs::SetInt(noNeedAntiKey, 1);
    try {
        engine::PlayerPrefs::Save();
    } catch (const engine::IoError& e) {
        // Kept in memory for this run; the next start asks again.
        engine::Log::Error(std::string("NoNeedAnti 未能写入: ") + e.what());
    }
}

// The base method is not called, so isStart stays as it was and every call raises the event again,
// not just the first.
void AntiManagerForNoAnti::StartGame() {
    if (successEvent.HasListeners()) successEvent.Raise();
}

}  // namespace game
