/*
 * Encodes small JPEG images in memory and checks what the decoders make of them: where each colour
 * lands in the texture, and which reason is given for bytes that are refused. Quarters supplies
 * the colour picture with its top row first, while the texture counts rows from the bottom, so the
 * expected positions are flipped. ExpectNear then compares single pixels within a tolerance.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ImageDecoder.h"
#include "engine/assets/JpegDecoder.h"
#include "tests/support/JpegFiles.h"

using namespace engine;
using testsupport::EncodeJpeg;

namespace {

// 16 x 16 in four flat quarters, top row first: red, green / blue, white.
std::vector<std::uint8_t> Quarters() {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool right = x >= 8, bottom = y >= 8;
            const std::uint8_t c[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            // Bottom adds 2 and right adds 1: x = 12, y = 3 gives index 0 + 1, green.
            const auto* p = c[(bottom ? 2 : 0) + (right ? 1 : 0)];
            rgb.insert(rgb.end(), p, p + 3);
        }
    return rgb;
}

void ExpectNear(const Texture2D& t, int x, int y, Color want) {
    const Color got = t.GetPixel(x, y);
    // JPEG is lossy; flat areas come back within a few levels.
    EXPECT_NEAR(got.r, want.r, 0.03f) << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 0.03f) << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 0.03f) << x << "," << y;
    EXPECT_EQ(got.a, 1.0f) << x << "," << y;
}

TEST(JpegDecoderTest, PixelsArriveAsOpaqueRgbaWithTheBottomRowFirst) {
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        std::string error;
        const auto t = ImageDecoder::Decode(EncodeJpeg(16, 16, 3, Quarters(), progressive), error);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->width(), 16);
        EXPECT_EQ(t->height(), 16);
        // Row 13 from the bottom is row 15 - 13 = 2 from the top, so this point lies in the red
        // quarter. The points keep clear of the borders between quarters, where lossy coding mixes
        // colours.
        ExpectNear(*t, 2, 13, {1, 0, 0, 1});
        ExpectNear(*t, 13, 13, {0, 1, 0, 1});
        ExpectNear(*t, 2, 2, {0, 0, 1, 1});
        ExpectNear(*t, 13, 2, {1, 1, 1, 1});
    }
    std::string error;
    const auto grey = JpegDecoder::Decode(EncodeJpeg(8, 8, 1, std::vector<std::uint8_t>(64, 200)), error);
    ASSERT_TRUE(grey) << error;
    ExpectNear(*grey, 3, 3, {200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1});
}

TEST(JpegDecoderTest, WhatIsNotAReadableImageIsRefusedWithAReason) {
    const std::string good = EncodeJpeg(16, 16, 3, Quarters());
    std::string damaged = good;
    // The first three bytes stay, as they are enough for the data to be taken for a JPEG and
    // reported as damaged, not as unknown.
    for (std::size_t i = 3; i < 40; ++i) damaged[i] = '\x55';  // the markers after the start
    const std::string wide = EncodeJpeg(JpegDecoder::kMaxSide + 8, 8, 1,
                                        std::vector<std::uint8_t>((JpegDecoder::kMaxSide + 8) * 8, 0));
    struct Case {
        const char* name;
        std::string bytes, reason;
    };
    const std::vector<Case> cases = {
        {"empty", "", "not a PNG or JPEG image"},
        {"text", "<html>404</html>", "not a PNG or JPEG image"},
        {"GIF", "GIF89a\x01\x00\x01\x00", "not a PNG or JPEG image"},
        {"start marker only", good.substr(0, 3), "damaged JPEG image"},
        {"cut off", good.substr(0, good.size() - 40), "damaged JPEG image: the image is cut off"},
        {"damaged", damaged, "damaged JPEG image"},
        {"too wide", wide, "refused: the largest read is 4096 on a side"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ImageDecoder::Decode(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    // The untouched image still decodes, so the refusals of its cut and damaged copies come from
    // the changes made to it.
    EXPECT_TRUE(ImageDecoder::Decode(good, error)) << error;
}

}  // namespace
