#include "engine/io/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace engine::TextEncoding {
namespace {

class Converter {
public:
    explicit Converter(const char* charset) : cd_(::iconv_open("UTF-8", charset)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EncodingError(std::string("no decoder for the character set ") + charset);
    }
    ~Converter() { ::iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

}  // namespace

std::string ToUtf8(std::string_view bytes, const char* charset) {
    const Converter converter(charset);
    std::string out;
    // No character of a two-byte set takes more than three bytes in UTF-8.
    out.resize(bytes.size() * 2 + 16);
    // iconv's interface takes a non-const input pointer but never writes through it.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t written = 0;
    // Runs until the input is used up, then once more without input to end any shift state.
    bool flushed = false;
    while (!flushed) {
        char* dst = out.data() + written;
        std::size_t outLeft = out.size() - written;
        const bool flushing = inLeft == 0;
        const std::size_t r = flushing ? ::iconv(converter.get(), nullptr, nullptr, &dst, &outLeft)
                                       : ::iconv(converter.get(), &in, &inLeft, &dst, &outLeft);
        const int err = errno;
        written = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) {
            flushed = flushing;
            continue;
        }
        if (err == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        const std::string at = " at byte " + std::to_string(bytes.size() - inLeft);
        if (err == EILSEQ)
            throw EncodingError(std::string("not valid ") + charset + " text: an invalid sequence" + at);
        if (err == EINVAL)
            throw EncodingError(std::string("not valid ") + charset + " text: a cut-off sequence" + at);
        throw EncodingError(std::string("cannot decode ") + charset + " text" + at + ": errno " +
                            std::to_string(err));
    }
    out.resize(written);
    return out;
}

}  // namespace engine::TextEncoding
