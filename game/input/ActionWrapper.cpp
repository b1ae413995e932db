#include "game/input/ActionWrapper.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Log.h"

namespace game::input {

namespace {

std::unique_ptr<engine::InputActionAsset> Build(std::string_view description, const AssetShape& shape) {
    auto asset = engine::InputActionAsset::FromJson(description);
    const engine::InputActionMap* map = RequireMap(*asset, shape.map);
    for (std::string_view action : shape.actions) RequireAction(*map, action);
    return asset;
}

// The shape as a description: the map with its actions, nothing bound.
std::string Bare(const AssetShape& shape) {
    nlohmann::json actions = nlohmann::json::array();
    for (std::string_view action : shape.actions) actions.push_back({{"name", action}, {"type", "Value"}});
    nlohmann::json map = {{"name", shape.map}, {"actions", std::move(actions)}};
    return nlohmann::json{{"name", shape.asset}, {"maps", nlohmann::json::array({std::move(map)})}}.dump();
}

}  // namespace

std::shared_ptr<engine::InputActionAsset> LoadActionAsset(const std::string& address,
                                                          const AssetShape& shape) {
    const auto text = engine::Assets::LoadText(address);
    const std::string file = "\"" + engine::Assets::Root() + "/" + address + "\"";
    const std::string outcome = "; the \"" + std::string(shape.map) + "\" actions have no bindings";
    if (!text || text->text.empty()) {
        engine::Log::Error("input actions: " + file + " is missing, empty or cannot be read" + outcome);
    } else {
        try {
            return Build(text->text, shape);
        } catch (const std::exception& e) {
            engine::Log::Error("input actions: " + file + " is no usable action asset (" + e.what() + ")" +
                               outcome);
        }
    }
    return Build(Bare(shape), shape);
}

ActionAssetWrapper::ActionAssetWrapper(const std::string& address, const AssetShape& shape)
    : asset_(LoadActionAsset(address, shape)), actions_(asset_->Actions()) {}

}  // namespace game::input
