/*
 * Converts version texts to comparable numbers and back, and wraps decoded image bytes in a
 * sprite. Failures come back as an empty result, so callers must test it before use.
 */
#include "game/onlineconfig/Expand.h"

#include "engine/assets/ImageDecoder.h"
#include "engine/platform/Log.h"

namespace game::OnlineConfigMng {
namespace {

std::optional<std::int64_t> Part(std::string_view digits) {
    // Nine digits at most keep both this sum and the later multiplication by 1000000 well inside
    // 64 bits.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    std::int64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::optional<std::int64_t> Expand::StringToNumberVersion(std::string_view version) {
    std::int64_t parts[3];
    for (std::int64_t& part : parts) {
        const std::size_t dot = version.find('.');
        const auto n = Part(version.substr(0, dot));
        if (!n) return std::nullopt;
        part = *n;
        version = dot == std::string_view::npos ? std::string_view{} : version.substr(dot + 1);
        // Running out of dots is allowed only on the third part: "1.2" stops here at its second,
        // while "1.2.3" passes.
        if (dot == std::string_view::npos && &part != &parts[2]) return std::nullopt;
    }
    // 1.2.3 gives 1002003. A part of 1000 or more carries over: 1.1000.0 equals 2.0.0.
    return parts[0] * 1000000 + parts[1] * 1000 + parts[2];
}

std::string Expand::NumberToStringVersion(std::int64_t number) {
    return std::to_string(number / 1000000) + "." + std::to_string(number % 1000000 / 1000) + "." +
           std::to_string(number % 1000);
}

std::shared_ptr<engine::Sprite> Expand::GetSpriteFromBytes(std::string_view bytes) {
    std::string error;
    auto texture = engine::ImageDecoder::Decode(bytes, error);
    if (!texture) {
        engine::Log::Error("no sprite from the image bytes: " + error);
        return nullptr;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    // The size must be read before the texture is moved into the sprite below.
    sprite->size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->pivot = {0, 0};
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace game::OnlineConfigMng
