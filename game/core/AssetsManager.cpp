#include "game/core/AssetsManager.h"

namespace game {

std::map<std::type_index, std::map<std::string, engine::Assets::Erased>> AssetsManager::assetsCache;
std::map<std::string, engine::Assets::Erased>* AssetsManager::temp = nullptr;
engine::Assets::Erased AssetsManager::tempObj;

void AssetsManager::LogLoadFailure(const std::string& path, const std::exception* ex) {
    engine::Log::Error(ex ? ex->what() : "unknown exception while starting an asset load");
    engine::Log::Error(path);
    engine::Log::Error("check the asset address, and that the asset is registered or present under the assets/ folder");
}

}  // namespace game
