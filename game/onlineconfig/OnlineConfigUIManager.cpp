/*
 * Shows a named panel, either the one already open or a fresh clone of its template placed under
 * the canvas of the current OnlineConfigManager. panelDict finds an open panel by name, while
 * panelStack keeps the order of opening. Both hold handles that read empty once the panel is gone,
 * so stale entries are swept or overwritten.
 */
#include "game/onlineconfig/OnlineConfigUIManager.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Log.h"
#include "game/onlineconfig/OnlineConfigManager.h"

namespace game::OnlineConfigMng {
namespace {

// Puts the name in place of the first "{0}": "Prefab/Panel/{0}" with "Shop" gives
// "Prefab/Panel/Shop". A path without the mark comes back unchanged.
std::string TemplatePath(std::string path, const std::string& name) {
    if (const auto at = path.find("{0}"); at != std::string::npos) path.replace(at, 3, name);
    return path;
}

}  // namespace

void OnlineConfigUIManager::ShowUIPanel(const std::string& panelName,
                                        const VoidPanelBaseFunc& OnPanelLoaded) {
    std::erase_if(panelStack, [](const auto& p) { return !p; });
    // An open panel keeps its place in the stack. An empty handle falls through to the cloning
    // below, which overwrites the entry.
    if (const auto it = panelDict.find(panelName); it != panelDict.end() && it->second) {
        OnlineConfigPanelBase& open = *it->second;
        open.Show();
        if (OnPanelLoaded) OnPanelLoaded(open);
        return;
    }
    const auto prototype = engine::Assets::Find<engine::Prototype>(TemplatePath(panelPath, panelName));
    if (!prototype) {
        engine::Log::Error("无法加载" + panelName + "面板，检查panelName的拼写！");
        return;
    }
    OnlineConfigManager* manager = OnlineConfigManager::instance;
    engine::SceneObject* canvas =
        manager && manager->onlineConfigCanvas ? &manager->onlineConfigCanvas->gameObject() : nullptr;
    if (!canvas) {
        engine::Log::Error("online configuration: no package canvas to show \"" + panelName + "\" on");
        return;
    }
    engine::SceneObject& clone = canvas->scene().Instantiate(prototype->Root(), &canvas->transform());
    clone.transform().SetLocalScale({1, 1, 1});
    clone.transform().SetLocalPosition({0, 0, 0});
    auto* panel = clone.GetComponent<OnlineConfigPanelBase>();
    if (!panel) {
        engine::Log::Error("online configuration: the template of \"" + panelName + "\" carries no panel");
        // The clone is already in the scene but in neither container, so it would stay on the
        // canvas if not destroyed here.
        canvas->scene().Destroy(clone);
        return;
    }
    panelDict[panelName] = panel;
    panelStack.emplace_back(panel);
    panel->Show();
    if (OnPanelLoaded) OnPanelLoaded(*panel);
}

void OnlineConfigUIManager::CloseUIPanelByName(const std::string&) {}

void OnlineConfigUIManager::RemoveFromStack(const OnlineConfigPanelBase& panel) {
    std::erase_if(panelStack, [&panel](const auto& p) { return !p || p.Get() == &panel; });
}

}  // namespace game::OnlineConfigMng
