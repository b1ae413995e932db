#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/util/Format.h"
#include "game/core/Expand.h"

namespace game {

std::string Expand::setColorFormat = "<color=#{0}>{1}</color>";

std::string Expand::SetColor(const std::string& text, engine::Color color) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return engine::Format(setColorFormat, {std::string(hex), text});
}

std::string Expand::SetColor(const std::string& text, const std::string& colorStr) {
    return engine::Format(setColorFormat, {colorStr, text});
}

}  // namespace game
