#pragma once
// Expand: the package's own static utilities, the version numbers and sprites made from image bytes.
//
// A version text is three numbers separated by full stops, a.b.c; its number is a x 1000000 + b x
// 1000 + c, computed in 64 bits, so numbers order versions while b and c stay below 1000. Parts after
// the third are ignored ("1.2.3.4" is 1.2.3). Each of the three parts is one to nine decimal digits.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Texture2D.h"

namespace game::OnlineConfigMng {

class Expand {
public:
    Expand() = delete;

    // The number of a version text; none when its first three parts are not numbers.
    static std::optional<std::int64_t> StringToNumberVersion(std::string_view version);
    // The version text of a number: n / 1000000 "." n % 1000000 / 1000 "." n % 1000, no leading zeros.
    static std::string NumberToStringVersion(std::int64_t number);
    // A sprite over the whole texture decoded from PNG or JPEG bytes, its pivot at the bottom left;
    // none, with an error logged, when the bytes are not a readable PNG or JPEG image.
    static std::shared_ptr<engine::Sprite> GetSpriteFromBytes(std::string_view bytes);
};

}  // namespace game::OnlineConfigMng
