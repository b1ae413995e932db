// The JSON action-asset description, read into an asset.
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/input/InputAction.h"

namespace engine {

// Holds static functions only. InputActionAsset, InputActionMap and InputAction each name it a
// friend, so Read can fill their private members directly. The helpers take a `where` text that
// names the entry being read and begins their error messages.
struct ActionAssetReader {
    using json = nlohmann::ordered_json;

    // An absent key and a JSON null count as the same thing: empty text, or an error when
    // required. A required key that is present but holds "" still passes.
    static std::string Text(const json& obj, const char* key, const std::string& where,
                            bool required = false) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            if (required) throw std::runtime_error(where + " has no \"" + key + "\"");
            return {};
        }
        if (!it->is_string()) throw std::runtime_error(where + ": \"" + key + "\" is not a text");
        return it->get<std::string>();
    }

    // Nothing is converted: 1 or "true" throws, while an absent key or null reads as false.
    static bool Flag(const json& obj, const char* key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return false;
        if (!it->is_boolean()) throw std::runtime_error(where + ": \"" + key + "\" is not true or false");
        return it->get<bool>();
    }

    // Returns a reference into `obj`, so the parsed description must outlive the loop over it.
    // Elements are checked here because find() on a non-object just returns end(), which would
    // make a stray number look like an entry with missing keys.
    static const json& List(const json& obj, const char* key, const std::string& where) {
        // Static because it is returned by reference; a local array would dangle.
        static const json empty = json::array();
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return empty;
        if (!it->is_array()) throw std::runtime_error(where + ": \"" + key + "\" is not a list");
        for (const auto& e : *it)
            if (!e.is_object())
                throw std::runtime_error(where + ": \"" + key + "\" holds something other than objects");
        return *it;
    }

    // The match is exact, case included: "button" throws.
    static InputActionType Type(const std::string& type, const std::string& where) {
        if (type == "Value") return InputActionType::Value;
        if (type == "Button") return InputActionType::Button;
        if (type == "PassThrough") return InputActionType::PassThrough;
        throw std::runtime_error(where + ": unknown action type \"" + type + "\"");
    }

    // Turns the library's exceptions, which do not derive from std::runtime_error, into the type
    // that FromJson promises.
    static json Parse(std::string_view text) {
        try {
            return json::parse(text);
        } catch (const json::exception& e) {  // bad syntax, and numbers out of range (out_of_range)
            throw std::runtime_error(std::string("the action-asset description is not JSON: ") + e.what());
        }
    }

    // A throw at any point destroys the partly built asset, so callers get a complete asset or
    // none.
    static std::unique_ptr<InputActionAsset> Read(const json& root) {
        if (!root.is_object()) throw std::runtime_error("the action-asset description is not a JSON object");
        auto asset = std::make_unique<InputActionAsset>();
        asset->name_ = Text(root, "name", "the asset");
        for (const json& m : List(root, "maps", "the asset")) {
            const std::string mapName = Text(m, "name", "a map", true);
            const std::string where = "map \"" + mapName + "\"";
            // The map keeps the asset's address and each action its map's. Both stay valid because
            // the objects live on the heap and only their unique_ptrs move.
            auto map = std::make_unique<InputActionMap>(*asset, mapName, Text(m, "id", where));
            for (const json& a : List(m, "actions", where)) {
                const std::string actionName = Text(a, "name", "an action of " + where, true);
                const std::string at = "action \"" + mapName + "/" + actionName + "\"";
                auto action = std::make_unique<InputAction>(*map, actionName, Text(a, "id", at),
                                                            Type(Text(a, "type", at, true), at));
                action->expectedControlType_ = Text(a, "expectedControlType", at);
                action->processors_ = Text(a, "processors", at);
                action->interactions_ = Text(a, "interactions", at);
                action->initialStateCheck_ = Flag(a, "initialStateCheck", at);
                action->processorList_ = InputProcessor::ParseList(action->processors_);
                map->actions_.push_back(std::move(action));
            }
            // Reset for each map, so a part cannot continue a composite of the map before. In the
            // order composite, part, part, plain, part, the plain binding clears the flag and the
            // last part throws.
            bool inComposite = false;
            int index = 0;
            for (const json& b : List(m, "bindings", where)) {
                // Counts from 1, so the first entry is reported as "binding 1 of map ...".
                const std::string at = "binding " + std::to_string(++index) + " of " + where;
                InputBinding binding;
                binding.name = Text(b, "name", at);
                binding.id = Text(b, "id", at);
                binding.path = Text(b, "path", at);
                binding.interactions = Text(b, "interactions", at);
                binding.processors = Text(b, "processors", at);
                binding.groups = Text(b, "groups", at);
                binding.action = Text(b, "action", at);
                binding.isComposite = Flag(b, "isComposite", at);
                binding.isPartOfComposite = Flag(b, "isPartOfComposite", at);
                if (binding.isComposite && binding.isPartOfComposite)
                    throw std::runtime_error(at + " is both a composite and a part");
                if (binding.isPartOfComposite && !inComposite)
                    throw std::runtime_error(at + " is a composite part without a composite before it");
                if (binding.isComposite)
                    inComposite = true;
                else if (!binding.isPartOfComposite)
                    inComposite = false;
                // Needs the map's actions to be read already, whatever the key order in the JSON.
                // A part's own action text is not checked.
                if (!binding.isPartOfComposite && !map->FindAction(binding.action))
                    throw std::runtime_error(at + " names no action of the map: \"" + binding.action + "\"");
                // Called only for its throw, so an unknown processor stops the load; the binding
                // keeps the text.
                InputProcessor::ParseList(binding.processors);
                map->bindings_.push_back(std::move(binding));
            }
            asset->maps_.push_back(std::move(map));
        }
        for (const json& s : List(root, "controlSchemes", "the asset")) {
            InputControlScheme scheme;
            scheme.name = Text(s, "name", "a control scheme", true);
            const std::string at = "control scheme \"" + scheme.name + "\"";
            scheme.bindingGroup = Text(s, "bindingGroup", at);
            // Only the path is mandatory: {"devicePath": "<Gamepad>"} gives a requirement that is
            // neither optional nor an OR.
            for (const json& d : List(s, "devices", at))
                scheme.deviceRequirements.push_back(
                    {Text(d, "devicePath", at, true), Flag(d, "isOptional", at), Flag(d, "isOR", at)});
            asset->schemes_.push_back(std::move(scheme));
        }
        // Comes last, when no binding list grows any more: push_back may reallocate bindings_,
        // which would invalidate pointers such as those InputAction::bindings() returns.
        for (const auto& map : asset->maps_)
            for (const auto& action : map->actions_) action->Resolve();
        return asset;
    }
};

// The parsed temporary lives until Read returns, which covers the references List hands out.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
    return ActionAssetReader::Read(ActionAssetReader::Parse(text));
}

// Read leaves the description unchanged and copies its texts, so the asset does not depend on it
// afterwards.
std::unique_ptr<InputActionAsset> InputActionAsset::FromParsed(const nlohmann::ordered_json& description) {
    return ActionAssetReader::Read(description);
}

}  // namespace engine
