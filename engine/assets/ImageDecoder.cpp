/*
 * Tells the image format from the bytes alone, asking the PNG decoder first, then passes bytes and
 * error text to the decoder that recognised them; unrecognised bytes give null.
 */
#include "engine/assets/ImageDecoder.h"

#include "engine/assets/JpegDecoder.h"
#include "engine/assets/PngDecoder.h"

namespace engine::ImageDecoder {

bool IsImage(std::string_view bytes) {
    return PngDecoder::IsPng(bytes) || JpegDecoder::IsJpeg(bytes);
}

std::shared_ptr<Texture2D> Decode(std::string_view bytes, std::string& error) {
    if (PngDecoder::IsPng(bytes)) return PngDecoder::Decode(bytes, error);
    if (JpegDecoder::IsJpeg(bytes)) return JpegDecoder::Decode(bytes, error);
    error = "not a PNG or JPEG image";
    return nullptr;
}

}  // namespace engine::ImageDecoder
