#include "engine/assets/JpegDecoder.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
// jerror.h after it: the message codes.
#include <jerror.h>

namespace engine::JpegDecoder {
namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the
// decoder, which then frees what libjpeg holds.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
    bool cutOff;
};

// A progressive image may hold any number of scans, each a pass over the whole image; real images
// need a dozen.
constexpr int kMaxScans = 100;

void ErrorExit(j_common_ptr info) {
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->back, 1);
}

// Warnings about a damaged but readable stream are not logged: the image is read as far as it goes.
// Only the end of the data before the image's end refuses it, as a cut-off image.
void EmitMessage(j_common_ptr info, int level) {
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) e->cutOff = true;
}

void CheckScans(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number <= kMaxScans) return;
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxScans);
    std::longjmp(e->back, 1);
}

struct Result {
    int width = 0;
    int height = 0;
    bool tooLarge = false;
};

// Every object of this function that lives across a jump is plain data, so a jump skips no destructor;
// `rgb` belongs to the caller.
bool ReadJpeg(const std::string_view bytes, std::vector<unsigned char>& rgb, Result& result, char* message) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.emit_message = EmitMessage;
    errors.message[0] = '\0';
    errors.cutOff = false;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = CheckScans;
    if (setjmp(errors.back)) {
        std::memcpy(message, errors.message, JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(kMaxSide) ||
        info.image_height > static_cast<JDIMENSION>(kMaxSide)) {
        result.width = static_cast<int>(info.image_width);
        result.height = static_cast<int>(info.image_height);
        result.tooLarge = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    // CMYK and YCCK read as CMYK; every other colour space as RGB.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    result.width = static_cast<int>(info.output_width);
    result.height = static_cast<int>(info.output_height);
    const auto channels = static_cast<std::size_t>(info.output_components);
    const std::size_t stride = static_cast<std::size_t>(result.width) * channels;
    rgb.assign(stride * static_cast<std::size_t>(result.height), 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    if (cmyk) {
        // Adobe's CMYK JPEGs store the inks inverted, which is what libjpeg hands on.
        std::vector<unsigned char> out(static_cast<std::size_t>(result.width) * 3 *
                                       static_cast<std::size_t>(result.height));
        for (std::size_t i = 0, j = 0; i + 3 < rgb.size(); i += 4, j += 3) {
            const unsigned k = rgb[i + 3];
            out[j] = static_cast<unsigned char>(rgb[i] * k / 255);
            out[j + 1] = static_cast<unsigned char>(rgb[i + 1] * k / 255);
            out[j + 2] = static_cast<unsigned char>(rgb[i + 2] * k / 255);
        }
        rgb.swap(out);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.cutOff) std::snprintf(message, JMSG_LENGTH_MAX, "the image is cut off");
    return !errors.cutOff;
}

}  // namespace

bool IsJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::shared_ptr<Texture2D> Decode(std::string_view bytes, std::string& error) {
    if (!IsJpeg(bytes)) {
        error = "not a JPEG image";
        return nullptr;
    }
    std::vector<unsigned char> rgb;
    Result result;
    char message[JMSG_LENGTH_MAX] = {};
    if (!ReadJpeg(bytes, rgb, result, message)) {
        if (result.tooLarge)
            error = "JPEG image of " + std::to_string(result.width) + " x " + std::to_string(result.height) +
                    " pixels refused: the largest read is " + std::to_string(kMaxSide) + " on a side";
        else
            error = std::string("damaged JPEG image: ") + message;
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(result.width, result.height);
    const unsigned char* p = rgb.data();
    // The image's top row is the texture's last.
    for (int y = result.height - 1; y >= 0; --y) {
        for (int x = 0; x < result.width; ++x, p += 3)
            texture->SetPixel(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1});
    }
    return texture;
}

}  // namespace engine::JpegDecoder
