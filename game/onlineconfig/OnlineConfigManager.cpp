/*
 * Sets up the package: Init publishes this manager as the shared instance, creates the panel,
 * version and recommendation services, then places a canvas in the active scene. The other classes
 * reach the ids and services through `instance`, which holds the manager initialised last until
 * that one is destroyed.
 */
#include "game/onlineconfig/OnlineConfigManager.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

namespace game::OnlineConfigMng {

OnlineConfigManager* OnlineConfigManager::instance = nullptr;

OnlineConfigManager::~OnlineConfigManager() {
    // The test keeps an older manager's destruction from clearing the pointer once a newer one has
    // taken it over.
    if (instance == this) instance = nullptr;
}

void OnlineConfigManager::Init(std::string platformId, std::string languageId,
                               const std::optional<std::string>& onlineConfigText) {
    instance = this;
    LocalLanguageId = std::move(languageId);
    LocalPlatformId = std::move(platformId);
    uiManager = std::make_unique<OnlineConfigUIManager>();
    checkVer = std::make_unique<CheckVersionUpdate>();
    recommendApp = std::make_unique<MultiAPPRecommend>();
    // Needs no scene, so the recommendation data is read even when the missing scene ends Init
    // below, before a canvas or download handler is set.
    recommendApp->Init(onlineConfigText);

    engine::Scene* scene = engine::SceneManager::Active();
    if (!scene) {
        engine::Log::Error("online configuration: no active scene for the package canvas");
        return;
    }
    engine::SceneObject* canvas = nullptr;
    if (const auto prototype = engine::Assets::Find<engine::Prototype>(canvasPath)) {
        canvas = &scene->Instantiate(prototype->Root());
        // Both branches make sure the object carries a Canvas, because the lookup after them
        // relies on finding one.
        if (!canvas->GetComponent<engine::ui::Canvas>()) {
            engine::Log::Error("online configuration: the template at \"" + canvasPath +
                               "\" carries no canvas; one is added");
            canvas->AddComponent<engine::ui::Canvas>();
        }
    } else {
        engine::Log::Error("online configuration: no canvas template at \"" + canvasPath +
                           "\"; the panels go on a bare canvas");
        canvas = &scene->CreateObject("OnlineConfigCanvas");
        canvas->AddComponent<engine::ui::Canvas>();
    }
    onlineConfigCanvas = canvas->GetComponent<engine::ui::Canvas>();
    // The handler is a component of the canvas object, so the icon downloads it hosts are tied to
    // that object.
    downloadHandler = &canvas->AddComponent<DownloadHandler>();
}

}  // namespace game::OnlineConfigMng
