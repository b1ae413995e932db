#pragma once
// PNG images decoded into textures (libpng). Every PNG colour type and bit depth reads as 8-bit RGBA;
// the texture's row 0 is the image's bottom row. Any thread (the texture is new and unshared).

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Texture2D.h"

namespace engine::PngDecoder {

// Images wider or higher than this are refused before their pixels are read.
constexpr int kMaxSide = 4096;

// True when `bytes` start with the PNG signature.
bool IsPng(std::string_view bytes);

// The image in `bytes`, or none with the reason in `error` when they are not a PNG this decoder reads
// (damaged, cut off, larger than kMaxSide).
std::shared_ptr<Texture2D> Decode(std::string_view bytes, std::string& error);

}  // namespace engine::PngDecoder
