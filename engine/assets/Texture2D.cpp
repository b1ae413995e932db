/*
 * Stores a texture as one flat byte array, four bytes a pixel and row after row, converting to and
 * from float colours on access. Reads outside the texture give the nearest edge pixel, while
 * writes outside are ignored. ScaledCopy relies on the first to blend at the borders without
 * special cases.
 */
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// The buffer is sized from the members, already raised to at least 1, so they must stay declared
// before rgba_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {rgba_[i] / 255.0f, rgba_[i + 1] / 255.0f, rgba_[i + 2] / 255.0f, rgba_[i + 3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    rgba_[i] = ToByte(c.r);
    rgba_[i + 1] = ToByte(c.g);
    rgba_[i + 2] = ToByte(c.b);
    rgba_[i + 3] = ToByte(c.a);
}

void Texture2D::Fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

std::shared_ptr<Texture2D> Texture2D::ScaledCopy(int width, int height) const {
    auto out = std::make_shared<Texture2D>(width, height);
    out->name = name;
    for (int y = 0; y < out->height_; ++y) {
        for (int x = 0; x < out->width_; ++x) {
            // Sample at the centre of the target pixel in source space.
            const float sx = (static_cast<float>(x) + 0.5f) * static_cast<float>(width_) /
                                 static_cast<float>(out->width_) -
                             0.5f;
            const float sy = (static_cast<float>(y) + 0.5f) * static_cast<float>(height_) /
                                 static_cast<float>(out->height_) -
                             0.5f;
            // Going from 2 pixels to 4, target x = 0 samples at -0.25. Floor gives x0 = -1 and fx
            // = 0.75, where a plain cast would give 0 and a negative weight; GetPixel then reads
            // the edge pixel for -1.
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
            const Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
            const Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
            out->SetPixel(x, y, Color::Lerp(a, b, fy));
        }
    }
    return out;
}

}  // namespace engine
