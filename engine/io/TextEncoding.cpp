#include "engine/io/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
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

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Decodes `bytes`; at an invalid or cut-off sequence calls onInvalid(offset, cutOff), which throws or
// returns how many bytes to skip (the replacement is written for them).
template <class OnInvalid>
std::string Decode(std::string_view bytes, const char* charset, OnInvalid onInvalid) {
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
        const std::size_t at = bytes.size() - inLeft;
        if (err != EILSEQ && err != EINVAL)
            throw EncodingError(std::string("cannot decode ") + charset + " text at byte " +
                                std::to_string(at) + ": errno " + std::to_string(err));
        const std::size_t skip = std::min(onInvalid(at, err == EINVAL), inLeft);
        // The state of a stateful set restarts after the replacement.
        ::iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
        out.resize(written);
        out += kReplacement;
        written = out.size();
        out.resize(written + inLeft * 2 + 16);
        in += skip;
        inLeft -= skip;
    }
    out.resize(written);
    return out;
}

}  // namespace

std::string ToUtf8(std::string_view bytes, const char* charset) {
    return Decode(bytes, charset, [&](std::size_t at, bool cutOff) -> std::size_t {
        const std::string where = " at byte " + std::to_string(at);
        throw EncodingError(std::string("not valid ") + charset +
                            " text: " + (cutOff ? "a cut-off sequence" : "an invalid sequence") + where);
    });
}

Replaced ToUtf8Replacing(std::string_view bytes, const char* charset) {
    Replaced r;
    // One byte at a time, so that the byte after a bad lead byte (often ASCII) is read on its own; a
    // cut-off sequence is the end of the input, read as one.
    r.text = Decode(bytes, charset, [&](std::size_t at, bool cutOff) -> std::size_t {
        r.invalidAt.push_back(at);
        return cutOff ? bytes.size() - at : 1;
    });
    return r;
}

}  // namespace engine::TextEncoding
