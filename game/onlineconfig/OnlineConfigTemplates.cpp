#include "game/onlineconfig/OnlineConfigTemplates.h"

#include <functional>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game::OnlineConfigMng {
namespace {

// Above the game's canvases (order 0), so a prompt is not hidden under them.
constexpr int kSortingOrder = 100;

void RegisterTemplate(const std::string& name, const std::function<void(engine::SceneObject&)>& build) {
    engine::Assets::Register("Prefab/Panel/" + name, engine::Prototype::Make(name, build));
}

}  // namespace

void OnlineConfigTemplates::Register() {
    RegisterTemplate("OnlineConfigCanvas", BuildCanvas);
}

void OnlineConfigTemplates::BuildCanvas(engine::SceneObject& root) {
    engine::ui::RectTransform::Of(root);
    root.AddComponent<engine::ui::Canvas>().sortingOrder = kSortingOrder;
}

}  // namespace game::OnlineConfigMng
