/*
 * Finds properties by a linear scan; SetFloat overwrites a match in place, so each name is stored
 * at most once.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [key, v] : floats_)
        if (key == property) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    for (const auto& [key, v] : floats_)
        if (key == property) return v;
    // A property set to 0 reads the same; HasProperty tells the two apart.
    return 0;
}

bool Material::HasProperty(std::string_view property) const {
    return std::any_of(floats_.begin(), floats_.end(), [&](const auto& f) { return f.first == property; });
}

}  // namespace engine
