#pragma once
// Text in other character sets turned into UTF-8 (glibc's iconv). Input that is not valid in its
// character set is refused whole, never patched with replacement characters. Any thread.

#include <stdexcept>
#include <string>
#include <string_view>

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

// GB 2312 (the Simplified-Chinese set, EUC-CN bytes; ASCII stays as it is) as UTF-8.
inline std::string Gb2312ToUtf8(std::string_view bytes) {
    return ToUtf8(bytes, "GB2312");
}

}  // namespace TextEncoding
}  // namespace engine
