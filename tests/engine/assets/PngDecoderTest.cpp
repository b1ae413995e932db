/*
 * Checks the PNG decoder on images built in memory, so the tests need no image files. EncodePng
 * turns raw pixels into PNG bytes through libpng, Decode turns them back into a texture, and
 * ExpectPixel compares single pixels; the refusal test cuts or alters such bytes and looks for the
 * reason in the error text.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/PngDecoder.h"

using namespace engine;

namespace {

// `pixels` (rows top first, `channels` bytes each) as a PNG file, written with libpng.
std::string EncodePng(int width, int height, png_uint_32 format, const std::vector<std::uint8_t>& pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only reports the size needed; the second writes into a
    // string of that size. A row stride of 0 means rows packed without gaps.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

Color Byte4(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void ExpectPixel(const Texture2D& t, int x, int y, Color want) {
    const Color got = t.GetPixel(x, y);
    EXPECT_NEAR(got.r, want.r, 1e-6f) << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 1e-6f) << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 1e-6f) << x << "," << y;
    EXPECT_NEAR(got.a, want.a, 1e-6f) << x << "," << y;
}

TEST(PngDecoderTest, PixelsArriveAsRgbaWithTheBottomRowFirst) {
    // 2 x 3, top row first: red, green / blue, white / half-transparent grey, black.
    const std::vector<std::uint8_t> rgba = {255, 0,   0,   255, 0,   255, 0,   255, 0, 0, 255, 255,
                                            255, 255, 255, 255, 128, 128, 128, 64,  0, 0, 0,   255};
    std::string error;
    const auto t = PngDecoder::Decode(EncodePng(2, 3, PNG_FORMAT_RGBA, rgba), error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 3);
    // Rows turn over on decoding, y = height - 1 - row, so the first input row lands at y = 2 and
    // the last at y = 0.
    ExpectPixel(*t, 0, 2, Byte4(255, 0, 0, 255));
    ExpectPixel(*t, 1, 2, Byte4(0, 255, 0, 255));
    ExpectPixel(*t, 0, 1, Byte4(0, 0, 255, 255));
    // The grey keeps 128 beside an alpha of 64: colours are not multiplied by alpha.
    ExpectPixel(*t, 0, 0, Byte4(128, 128, 128, 64));
    ExpectPixel(*t, 1, 0, Byte4(0, 0, 0, 255));

    // Grey images without alpha read as opaque RGB.
    const auto grey = PngDecoder::Decode(EncodePng(1, 2, PNG_FORMAT_GRAY, {200, 10}), error);
    ASSERT_TRUE(grey) << error;
    ExpectPixel(*grey, 0, 1, Byte4(200, 200, 200, 255));
    ExpectPixel(*grey, 0, 0, Byte4(10, 10, 10, 255));
}

TEST(PngDecoderTest, WhatIsNotAReadablePngIsRefusedWithAReason) {
    const std::string good = EncodePng(4, 4, PNG_FORMAT_RGBA, std::vector<std::uint8_t>(64, 7));
    std::string damaged = good;
    // The offset skips the four letters of the chunk type and two bytes of its data; the changed
    // byte no longer fits the chunk's checksum.
    damaged[damaged.find("IDAT") + 6] ^= 0x5A;  // inside the pixel data
    // A well-formed image of 4097 x 1 pixels, so only the size limit can refuse it.
    std::string wide = EncodePng(PngDecoder::kMaxSide + 1, 1, PNG_FORMAT_GRAY,
                                 std::vector<std::uint8_t>(PngDecoder::kMaxSide + 1, 0));
    struct Case {
        const char* name;
        std::string bytes, reason;
    };
    const std::vector<Case> cases = {
        {"empty", "", "not a PNG image"},
        {"text", "<html>404</html>", "not a PNG image"},
        {"signature only", good.substr(0, 8), "damaged PNG image"},
        {"cut off", good.substr(0, good.size() / 2), "damaged PNG image"},
        {"damaged", damaged, "damaged PNG image"},
        {"too wide", wide, "refused: the largest read is 4096 on a side"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PngDecoder::Decode(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // The unaltered bytes decode, so the cut and damaged cases above failed because of what was
    // done to them.
    std::string error;
    EXPECT_TRUE(PngDecoder::Decode(good, error)) << error;
}

}  // namespace
