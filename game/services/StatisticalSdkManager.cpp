/*
 * The reporting calls do nothing except OnEvent, which joins its parts into one name behind the
 * isInit gate and then drops it.
 */
#include "game/services/StatisticalSdkManager.h"

#include "engine/platform/ResetRegistry.h"

namespace game {

bool StatisticalSdkManager::isInit = false;

namespace {
// Puts the static flag back to its starting value whenever the registered resets run.
const engine::RegisteredReset kReset{[] { StatisticalSdkManager::isInit = false; }};
}  // namespace

void StatisticalSdkManager::OnUse(const std::string&, std::int32_t) {}

void StatisticalSdkManager::OnEvent(const std::vector<std::string>& msg) {
    if (!isInit || msg.size() < 2) return;
    std::string name = msg.front();
    // Part 0 is already in `name`, so the loop starts at 1: {"level", "3", "win"} becomes
    // "level/3/win".
    for (std::size_t i = 1; i < msg.size(); ++i) name += "/" + msg[i];
    // A bound service would send `name` here.
    (void)name;
}

void StatisticalSdkManager::SetScore(const std::string&, std::int32_t) {}
void StatisticalSdkManager::StartLevel(const std::string&) {}
void StatisticalSdkManager::EndLevel(const std::string&, bool) {}
void StatisticalSdkManager::OnBalance(const std::string&, const std::string&, std::int32_t) {}

std::optional<std::string> StatisticalSdkManager::GetOnLineConfig(const std::string&) {
    return std::nullopt;
}

}  // namespace game
