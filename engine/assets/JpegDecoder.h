#pragma once
// JPEG images decoded into textures (libjpeg-turbo). Grey, RGB, YCbCr and CMYK images, baseline or
// progressive, read as opaque 8-bit RGBA; the texture's row 0 is the image's bottom row. Any thread
// (the texture is new and unshared).

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Texture2D.h"

namespace engine::JpegDecoder {

// Images wider or higher than this are refused before their pixels are read.
constexpr int kMaxSide = 4096;

// True when `bytes` start with the JPEG start-of-image marker.
bool IsJpeg(std::string_view bytes);

// The image in `bytes`, or none with the reason in `error` when they are not a JPEG this decoder reads
// (damaged, cut off, larger than kMaxSide).
std::shared_ptr<Texture2D> Decode(std::string_view bytes, std::string& error);

}  // namespace engine::JpegDecoder
