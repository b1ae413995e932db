#include "game/input/ActionWrapper.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <string_view>
#include <unordered_map>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Log.h"

namespace game::input {

namespace {

std::unique_ptr<engine::InputActionAsset> Checked(std::unique_ptr<engine::InputActionAsset> asset,
                                                  const AssetShape& shape) {
    const engine::InputActionMap* map = RequireMap(*asset, shape.map);
    for (std::string_view action : shape.actions) RequireAction(*map, action);
    return asset;
}

std::unique_ptr<engine::InputActionAsset> Build(std::string_view description, const AssetShape& shape) {
    return Checked(engine::InputActionAsset::FromJson(description), shape);
}

// The description of `text` parsed: each wrapper owns an asset of its own, but several are built from
// one file (every controller of the level), whose parse would otherwise be most of the start-up's input
// work. Kept by the text itself, so a changed or re-registered asset is parsed anew.
const nlohmann::ordered_json& Parsed(const std::string& address, const std::string& text) {
    struct Entry {
        std::string text;
        nlohmann::ordered_json description;
    };
    static std::unordered_map<std::string, Entry> parsed;
    auto it = parsed.find(address);
    if (it != parsed.end() && it->second.text == text) return it->second.description;
    // A text that is no JSON throws here, as it does when the asset is built from the text.
    nlohmann::ordered_json description = nlohmann::ordered_json::parse(text);
    Entry& entry = parsed[address];
    entry.text = text;
    entry.description = std::move(description);
    return entry.description;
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
            // Text that does not parse goes the long way, for the reader's own words about it.
            const nlohmann::ordered_json* description = nullptr;
            try {
                description = &Parsed(address, text->text);
            } catch (const nlohmann::ordered_json::exception&) {
                return Build(text->text, shape);
            }
            return Checked(engine::InputActionAsset::FromParsed(*description), shape);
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
