#pragma once
// Text in other character sets turned into UTF-8 (glibc's iconv). ToUtf8 refuses input that is not
// valid in its character set whole; ToUtf8Replacing keeps such input, with U+FFFD in place of each
// invalid sequence, for text from outside that should be read as far as it goes. Any thread.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Bytes that are not valid in their character set, or a character set this system cannot read;
// what() says which and where.
class EncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace TextEncoding {

// `bytes` in `charset` (an iconv name such as "GB2312") as UTF-8. Throws EncodingError at the first
// invalid or cut-off sequence, naming its byte offset.
std::string ToUtf8(std::string_view bytes, const char* charset);

// A text decoded with replacements: `invalidAt` holds the byte offset of every sequence that became
// U+FFFD, in order.
struct Replaced {
    std::string text;
    std::vector<std::size_t> invalidAt;
};

// `bytes` in `charset` as UTF-8, each invalid byte (and a cut-off sequence at the end, whole) read as
// U+FFFD and the rest kept. Throws EncodingError only for a character set this system cannot read.
Replaced ToUtf8Replacing(std::string_view bytes, const char* charset);

// The length of the well-formed UTF-8 sequence of two to four bytes at `p` (no overlong forms, no
// surrogates, nothing above U+10FFFF; `p` < `end`), or 0 where none starts there.
// Inline: the JSON writer asks it of every character outside ASCII.
inline std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const auto in = [](unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; };
    const unsigned char c = *p;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xbf;
    if (in(c, 0xc2, 0xdf)) {
        n = 2;
    } else if (c == 0xe0) {
        n = 3, lo = 0xa0;
    } else if (in(c, 0xe1, 0xec) || in(c, 0xee, 0xef)) {
        n = 3;
    } else if (c == 0xed) {
        n = 3, hi = 0x9f;
    } else if (c == 0xf0) {
        n = 4, lo = 0x90;
    } else if (in(c, 0xf1, 0xf3)) {
        n = 4;
    } else if (c == 0xf4) {
        n = 4, hi = 0x8f;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < n || !in(p[1], lo, hi)) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (!in(p[i], 0x80, 0xbf)) return 0;
    return n;
}

// GB 2312 (the Simplified-Chinese set, EUC-CN bytes; ASCII stays as it is) as UTF-8.
inline std::string Gb2312ToUtf8(std::string_view bytes) {
    return ToUtf8(bytes, "GB2312");
}

// GB 18030, the superset of GB 2312 and GBK that text labelled GB 2312 is read as in practice, as
// UTF-8 with replacements.
inline Replaced Gb18030ToUtf8(std::string_view bytes) {
    return ToUtf8Replacing(bytes, "GB18030");
}

}  // namespace TextEncoding
}  // namespace engine
