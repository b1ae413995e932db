#pragma once
// AssetsManager: asynchronous loading by address, with a process-wide cache that only loads asking
// for it write and read. The callback gets the asset on the main thread on a later frame, or none
// when the load failed; a cached hit answers at once. The callback belongs to `owner` and is
// dropped once the owner dies; the cache is filled all the same.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Log.h"

namespace game {

class AssetsManager {
public:
    AssetsManager() = delete;

    template <class T>
    using OnAssetsLoaded = std::function<void(std::shared_ptr<T>)>;

    // Cached assets by type and address; lives for the process.
    static std::map<std::type_index, std::map<std::string, engine::Assets::Erased>> assetsCache;

    template <class T>
    static void LoadAssets(const engine::Trackable& owner, const std::string& path,
                           OnAssetsLoaded<T> callback, bool cache);
    static void UnloadCache();

private:
    static void LogLoadFailure(const std::string& path, const std::exception* ex);
    // The owner of the store's own completions: the cache outlives every caller.
    static const engine::Trackable& Store();
    static std::map<std::string, engine::Assets::Erased>* temp;
    static engine::Assets::Erased tempObj;
};

template <class T>
void AssetsManager::LoadAssets(const engine::Trackable& owner, const std::string& path,
                               OnAssetsLoaded<T> callback, bool cache) {
    const std::type_index type = typeid(T);
    if (cache) {
        auto it = assetsCache.find(type);
        if (it != assetsCache.end()) {
            temp = &it->second;
            auto hit = temp->find(path);
            if (hit != temp->end()) {
                tempObj = hit->second;
                if (callback) callback(std::static_pointer_cast<T>(tempObj));
                return;
            }
        }
    }
    try {
        engine::OwnedFn<void(engine::Assets::Erased)> deliver;
        if (callback) {
            deliver = {owner, [callback](engine::Assets::Erased result) {
                           callback(std::static_pointer_cast<T>(std::move(result)));
                       }};
        }
        auto complete = [deliver, path, cache, type](engine::Assets::Erased result) {
            deliver(result);
            if (cache) assetsCache[type].emplace(path, result);  // the first result stays
        };
        engine::Assets::LoadErased(type, path, {Store(), std::move(complete)});
    } catch (const std::exception& ex) {
        LogLoadFailure(path, &ex);
    } catch (...) {
        LogLoadFailure(path, nullptr);
    }
}

}  // namespace game
