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
std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end);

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
