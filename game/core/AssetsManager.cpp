#include "game/core/AssetsManager.h"

#include "engine/platform/ResetRegistry.h"

namespace game {

std::map<std::type_index, std::map<std::string, engine::Assets::Erased>> AssetsManager::assetsCache;
std::map<std::string, engine::Assets::Erased>* AssetsManager::temp = nullptr;
engine::Assets::Erased AssetsManager::tempObj;

namespace {
const engine::RegisteredReset kReset{[] { AssetsManager::UnloadCache(); }};
}  // namespace

void AssetsManager::UnloadCache() {
    assetsCache.clear();
    // The scratch of the last lookup would point into the emptied maps and keep an asset alive.
    temp = nullptr;
    tempObj.reset();
}

const engine::Trackable& AssetsManager::Store() {
    static const auto* store = new engine::Trackable;  // never destroyed: loads may end at exit
    return *store;
}

void AssetsManager::LogLoadFailure(const std::string& path, const std::exception* ex) {
    engine::Log::Error(ex ? ex->what() : "unknown exception while starting an asset load");
    engine::Log::Error(path);
    engine::Log::Error(
        "check the asset address, and that the asset is registered or present under the assets/ folder");
}

}  // namespace game
