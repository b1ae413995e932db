// Feeds arbitrary bytes to the image decoders, as a downloaded icon could hold them: PNG and JPEG,
// told apart by their signature. A decoded image has the size it says, within the largest side read,
// and every pixel a colour of 0 to 1; anything else is refused with a reason.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/ImageDecoder.h"
#include "engine/assets/JpegDecoder.h"
#include "engine/assets/PngDecoder.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fuzzing::Check;

bool Unit(float v) {
    return v >= 0 && v <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto texture = engine::ImageDecoder::Decode(bytes, error);
    if (!texture) {
        Check(!error.empty(), "a refusal without a reason");
        return 0;
    }
    Check(engine::ImageDecoder::IsImage(bytes), "bytes of neither kind decoded");
    const int side =
        engine::PngDecoder::IsPng(bytes) ? engine::PngDecoder::kMaxSide : engine::JpegDecoder::kMaxSide;
    Check(texture->width() > 0 && texture->height() > 0, "an image without pixels");
    Check(texture->width() <= side && texture->height() <= side, "an image larger than the largest read");
    // A sample of the pixels, corners and centre.
    for (const int x : {0, texture->width() / 2, texture->width() - 1})
        for (const int y : {0, texture->height() / 2, texture->height() - 1}) {
            const engine::Color c = texture->GetPixel(x, y);
            Check(Unit(c.r) && Unit(c.g) && Unit(c.b) && Unit(c.a), "a colour outside 0 to 1");
            if (engine::JpegDecoder::IsJpeg(bytes)) Check(c.a == 1, "a JPEG pixel that is not opaque");
        }
    return 0;
}
