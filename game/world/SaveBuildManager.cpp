/*
 * Init collects the scene's save points into a map by name, and the queries answer from it. Lookup
 * falls back to the starting place, while the list of active ones is filtered and sorted on each
 * call, so a save point activated since the last call shows up.
 */
#include "game/world/SaveBuildManager.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GM.h"

namespace game {

SaveBuildManager* SaveBuildManager::Of(const GM& gm) {
    return dynamic_cast<SaveBuildManager*>(gm.saveBuildManager.get());
}

void SaveBuildManager::Init() {
    engine::Scene* scene = GM::ins ? &GM::ins->scene() : engine::SceneManager::Active();
    if (!scene) return;
    for (SaveBuild* build : scene->FindObjectsOfType<SaveBuild>()) {
        // A save point skipped here gets no Init, so its Interactive refuses to work.
        if (!allSaveBuild.try_emplace(build->buildName(), build).second) {
            engine::Log::Error("two save points are named " + build->buildName() +
                               ": only the first is registered");
            continue;
        }
        build->Init();
    }
}

SaveBuild* SaveBuildManager::GetBuildByName(const std::string& name) {
    if (!name.empty())
        if (auto it = allSaveBuild.find(name); it != allSaveBuild.end() && it->second)
            return it->second.Get();
    if (auto it = allSaveBuild.find(kStartName); it != allSaveBuild.end() && it->second)
        return it->second.Get();
    engine::Log::Error("there is no save point named " + kStartName);
    return nullptr;
}

std::vector<SaveBuild*> SaveBuildManager::GetAllActiveSaveBuild() const {
    std::vector<SaveBuild*> active;
    for (const auto& [name, build] : allSaveBuild)
        if (build && build->saveData.isActive) active.push_back(build.Get());
    // The map yields names in order and the stable sort keeps that order for ties: a with 2, b
    // with 1 and c with 1 come out as b, c, a.
    std::stable_sort(active.begin(), active.end(),
                     [](const SaveBuild* a, const SaveBuild* b) { return a->sortOrder < b->sortOrder; });
    return active;
}

}  // namespace game
