#pragma once
// CPU textures (8-bit RGBA pixels, row 0 at the bottom) and sprites cut from them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class Texture2D {
public:
    Texture2D(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);
    std::string name;

    // A new texture of `width` x `height` with this one drawn scaled over it (bilinear), the target
    // cleared to transparent black first. Sizes below 1 count as 1.
    std::shared_ptr<Texture2D> ScaledCopy(int width, int height) const;

private:
    int width_, height_;
    std::vector<std::uint8_t> rgba_;
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Vector2 size;   // drawn size in pixels
    Vector2 pivot;  // pivot in pixels from the bottom left
    float pixelsPerUnit = 100;
};

}  // namespace engine
