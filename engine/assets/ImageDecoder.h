#pragma once
// Image bytes of either kind this system reads, PNG or JPEG, told apart by their signature. Any thread.

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Texture2D.h"

namespace engine::ImageDecoder {

// True when `bytes` start like a PNG or a JPEG image.
bool IsImage(std::string_view bytes);

// The PNG or JPEG image in `bytes`, or none with the reason in `error`.
std::shared_ptr<Texture2D> Decode(std::string_view bytes, std::string& error);

}  // namespace engine::ImageDecoder
