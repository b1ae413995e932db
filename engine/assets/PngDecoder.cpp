/*
 * Turns PNG bytes in memory into a Texture2D through libpng's simplified API. Decode checks the
 * signature, reads the header, checks the size, then has libpng convert the pixels and copies them
 * into the texture. A failure at one of these steps returns none and puts the reason in the error
 * string.
 */
#include "engine/assets/PngDecoder.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::PngDecoder {
namespace {

// Frees what libpng holds for the image on every way out.
struct ImageGuard {
    png_image* image;
    ~ImageGuard() { png_image_free(image); }
};

}  // namespace

bool IsPng(std::string_view bytes) {
    constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

std::shared_ptr<Texture2D> Decode(std::string_view bytes, std::string& error) {
    if (!IsPng(bytes)) {
        error = "not a PNG image";
        return nullptr;
    }
    png_image image;
    // The simplified API needs the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const ImageGuard guard{&image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("damaged PNG image: ") + image.message;
        return nullptr;
    }
    // Only the header has been read here, so the largest buffer allocated below is 4096 x 4096 x 4
    // bytes, 64 MiB.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
        image.height > static_cast<png_uint_32>(kMaxSide)) {
        error = "PNG image of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels refused: the largest read is " + std::to_string(kMaxSide) + " on a side";
        return nullptr;
    }
    // Has to come before the stride and size macros, which work from this format; libpng converts
    // to it whatever the file holds.
    image.format = PNG_FORMAT_RGBA;
    const auto width = static_cast<int>(image.width);
    const auto height = static_cast<int>(image.height);
    const auto stride = static_cast<std::ptrdiff_t>(PNG_IMAGE_ROW_STRIDE(image));
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A negative stride stores the rows bottom first, as the texture keeps them.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(-stride), nullptr)) {
        error = std::string("damaged PNG image: ") + image.message;
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(width, height);
    const std::uint8_t* p = pixels.data();
    for (int y = 0; y < height; ++y) {
        // SetPixel rounds back to bytes, so a byte of 128 travels as 128 / 255 and is stored as
        // 128 again.
        for (int x = 0; x < width; ++x, p += 4)
            texture->SetPixel(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
    }
    return texture;
}

}  // namespace engine::PngDecoder
