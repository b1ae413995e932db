#pragma once
// A material: the name of its shader and the float properties set on it. Headless, the values are
// what a renderer would read. A property that was never set reads as 0.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shader, std::string materialName = {})
        : name(std::move(materialName)), shaderName(std::move(shader)) {}

    std::string name;
    std::string shaderName;

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

private:
    std::vector<std::pair<std::string, float>> floats_;  // few per material: a list is quickest
};

}  // namespace engine
